#include "engine/controls/joystick.h"

#include <algorithm>

#include "engine/controls/canvas_visibility.h"
#include "engine/input/input_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Joystick::awake() {
    if (!knob) knob.reset(gameObject().child(0));
}

void Joystick::update() {
    // The game hides the controls by disabling their canvas; a hidden stick lets go.
    if (held() && !shownOnCanvas(gameObject())) release();
}

void Joystick::onDisable() { release(); }
void Joystick::onDestroy() { release(); }

void Joystick::onPointerDown(const PointerEvent& e) {
    if (held()) return;  // a second finger on the base does not take over
    pointerId_ = e.pointerId;
    steer(e.position);
}

void Joystick::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId == pointerId_) steer(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointerId_) release();
}

void Joystick::steer(glm::vec2 px) {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return;
    const float radius = 0.5f * std::min(rt->size().x, rt->size().y) * range;
    if (radius <= 0.0f) return;
    glm::vec2 offset = (rt->windowToLocal(px) - rt->rect().center()) / radius;
    const float len = glm::length(offset);
    if (len > 1.0f) offset /= len;
    const float clamped = std::min(len, 1.0f);
    // Past the dead zone the value starts again from zero, so small pushes give slow walking.
    value_ = clamped <= deadZone ? glm::vec2(0.0f) : offset / clamped * ((clamped - deadZone) / (1.0f - deadZone));
    if (GameObject* k = knob.get()) {
        const glm::vec3 p = k->transform().localPosition();
        k->transform().setLocalPosition({offset.x * radius, offset.y * radius, p.z});
    }
    publish();
}

void Joystick::release() {
    pointerId_ = kNone;
    value_ = glm::vec2(0.0f);
    if (GameObject* k = knob.get()) {
        const glm::vec3 p = k->transform().localPosition();
        k->transform().setLocalPosition({0.0f, 0.0f, p.z});
    }
    publish();
}

void Joystick::publish() {
    if (InputSystem* in = InputSystem::find()) in->setTouchMove(this, value_);
}

}  // namespace eng
