#pragma once
// Hands pointer events to the UI first (when the engine has a UI system). A pointer the UI took
// belongs to a widget; the on-screen kit's widgets turn theirs into movement, look and keys.
#include <glm/glm.hpp>

namespace eng {

// Whether a widget took the pointer.
bool routePointerDown(int id, glm::vec2 px);
void routePointerMove(int id, glm::vec2 px);
void routePointerUp(int id, glm::vec2 px);
// Lets go of every pointer without clicking (focus lost).
void routePointerCancelAll();

}  // namespace eng
