/*
 * Turns the drag of one finger into look degrees for the input system, remembering that finger's
 * id from its press until it lifts or the pad stops being shown.
 */
#include "engine/controls/look_pad.h"

#include "engine/controls/canvas_visibility.h"
#include "engine/input/input_system.h"
#include "engine/scene/screen.h"

namespace eng {

void LookPad::update() {
    if (held() && !shownOnCanvas(gameObject())) pointerId_ = kNone;
}

void LookPad::onPointerDown(const PointerEvent& e) {
    if (!held()) pointerId_ = e.pointerId;
}

void LookPad::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId != pointerId_ || !shownOnCanvas(gameObject())) return;
    InputSystem* in = InputSystem::find();
    if (!in) return;
    // At the default 180 degrees and a screen 1080 pixels high this is 1/6, so a 60-pixel drag
    // adds 10 degrees.
    const float degreesPerPixel = degreesPerScreenHeight / static_cast<float>(Screen::height());
    // Window y grows downwards; dragging up looks up.
    in->addTouchLook(glm::vec2(e.delta.x, -e.delta.y) * degreesPerPixel);
}

void LookPad::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointerId_) pointerId_ = kNone;
}

}  // namespace eng
