#pragma once
// PointerRouter: turns pointer down / move / up into button clicks and pointer-handler calls.
// A button clicks when a pointer goes down on it and comes up over it again (it must still be the
// top-most, active and interactable). Each pointer (finger, mouse) is tracked on its own.
#include <glm/glm.hpp>
#include <map>

#include "engine/scene/handle.h"

namespace eng {

class Button;
class Component;
class UiTree;

class PointerRouter {
public:
    // Each returns whether the UI took the pointer (so the caller should not use it for looking
    // around). `tree` must be freshly rebuilt.
    bool down(const UiTree& tree, int pointerId, glm::vec2 px);
    bool move(const UiTree& tree, int pointerId, glm::vec2 px);
    bool up(const UiTree& tree, int pointerId, glm::vec2 px);
    // Whether the UI holds this pointer (it went down on a widget and has not come up).
    bool holds(int pointerId) const { return pointers_.count(pointerId) != 0; }
    // Releases every pointer without clicking (the app lost focus), except `kept` (-1: none).
    void cancelAll(int kept = -1);

    // Clicks so far, and the last button clicked (compare only; it may be gone).
    unsigned long clicks() const { return clicks_; }
    const Button* lastClicked() const { return lastClicked_; }

private:
    struct Held {
        Ref<Button> button;
        Ref<Component> handler;
        glm::vec2 last{0.0f};
    };
    std::map<int, Held> pointers_;
    unsigned long clicks_ = 0;
    const Button* lastClicked_ = nullptr;
};

}  // namespace eng
