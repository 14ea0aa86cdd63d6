#pragma once
// The input system's pointer route for a game with a UI and a player: pointers go to the UI
// first (when the engine has a UI system); a pointer the UI took belongs to a widget, and the
// on-screen kit's widgets turn theirs into movement, look and keys. The mouse is wanted for
// looking while a first-person controller may look and every on-screen kit is shown.
#include "engine/input/pointer_route.h"

namespace eng {

class UiPointerRoute : public PointerRoute {
public:
    bool pointerDown(int id, glm::vec2 px) override;
    void pointerMove(int id, glm::vec2 px) override;
    void pointerUp(int id, glm::vec2 px) override;
    void cancelPointers() override;
    bool gameViewHolds(int id) const override;
    bool viewWantsCapture() const override;
};

}  // namespace eng
