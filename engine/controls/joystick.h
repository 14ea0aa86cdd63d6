#pragma once
// Joystick: the on-screen movement stick. A component on a UI Image (the base); the finger that
// goes down on the base steers it, even when it slides off, until it is lifted. The knob (a child
// widget centred on the base) follows the finger. The value feeds the "Horizontal" and
// "Vertical" axes; it reads zero while the widget is hidden.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/pointer_handler.h"

namespace eng {

class GameObject;

class Joystick : public Component, public PointerHandler {
    ENG_COMPONENT(Joystick)
public:
    Joystick() = default;
    // Copies start released (the knob reference is taken again on awake when unset).
    Joystick(const Joystick& o) : Component(o), PointerHandler(o), range(o.range), deadZone(o.deadZone) {}

    // The widget that follows the finger; unset: the first child, taken on awake.
    Ref<GameObject> knob;
    // How far the knob travels, as a fraction of the base's half-size; full deflection there.
    float range = 1.0f;
    // Deflections below this fraction read as zero (a resting thumb does not creep).
    float deadZone = 0.1f;

    // -1..1, x right, y up (forward); zero when no finger holds it.
    glm::vec2 value() const { return value_; }
    bool held() const { return pointerId_ != kNone; }

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    static constexpr int kNone = -1000000;
    void steer(glm::vec2 px);
    void release();
    void publish();

    int pointerId_ = kNone;
    glm::vec2 value_{0.0f};
};

}  // namespace eng
