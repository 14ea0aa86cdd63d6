#pragma once
// PointerRoute: what the player's controls plug into the input system. Input knows nothing of the
// UI or of the player; the controls module (engine/controls) hands it this to send pointers to
// the widgets first and to say when the game view wants the mouse captured.
#include <glm/glm.hpp>

namespace eng {

class PointerRoute {
public:
    virtual ~PointerRoute() = default;
    // Whether a widget took the pointer.
    virtual bool pointerDown(int id, glm::vec2 px) = 0;
    virtual void pointerMove(int id, glm::vec2 px) = 0;
    virtual void pointerUp(int id, glm::vec2 px) = 0;
    // Lets go of every pointer without clicking (focus lost).
    virtual void cancelPointers() = 0;
    // Whether a surface that is part of the game view (the look pad) holds the pointer.
    virtual bool gameViewHolds(int id) const = 0;
    // Whether the game view wants the mouse for looking: a player can look and its controls are
    // shown.
    virtual bool viewWantsCapture() const = 0;
};

}  // namespace eng
