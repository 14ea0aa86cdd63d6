#pragma once
// PointerHandler: mixed into a component (next to eng::Component) to receive the pointer that
// goes down inside its object's rectangle, or a child's, when the top-most tap-taking widget there
// belongs to it: an on-screen joystick is a component on an Image that implements this.
// The handler keeps the pointer until it goes up: drags and the release reach it even outside
// its rectangle. Positions are window pixels, origin top-left; RectTransform::windowToLocal turns
// them into the widget's own units.
#include <glm/glm.hpp>

namespace eng {

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};  // window pixels, top-left origin
    glm::vec2 delta{0.0f};     // since the pointer's previous event
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& /*e*/) {}
    virtual void onPointerDrag(const PointerEvent& /*e*/) {}
    virtual void onPointerUp(const PointerEvent& /*e*/) {}
};

}  // namespace eng
