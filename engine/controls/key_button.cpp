/*
 * Tracks which pointers press a button and reports its key when the held state flips. Each handler
 * notes held() before changing the list and passes it to publish(), which compares it with the
 * state afterwards, so a second finger, or lifting one of two, reports nothing.
 */
#include "engine/controls/key_button.h"

#include <algorithm>

#include "engine/controls/canvas_visibility.h"
#include "engine/input/input_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace eng {

void KeyButton::update() {
    if (held() && !shownOnCanvas(gameObject())) releaseAll();
}

void KeyButton::onPointerDown(const PointerEvent& e) {
    const bool was = held();
    if (std::find(fingers_.begin(), fingers_.end(), e.pointerId) == fingers_.end()) fingers_.push_back(e.pointerId);
    publish(was);
}

void KeyButton::onPointerUp(const PointerEvent& e) {
    const bool was = held();
    fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), e.pointerId), fingers_.end());
    publish(was);
}

void KeyButton::releaseAll() {
    const bool was = held();
    fingers_.clear();
    publish(was);
}

void KeyButton::publish(bool wasHeld) {
    if (wasHeld == held()) return;
    if (InputSystem* in = InputSystem::find()) in->holdKey(this, key, held());
    if (auto* img = gameObject().getComponent<Image>()) {
        if (held()) {
            restAlpha_ = img->color.a;
            // Pressing never dims the image: a resting alpha of 0.3 rises to 0.8, while 1.0 stays
            // 1.0.
            img->color.a = std::max(pressedAlpha, restAlpha_);
        } else if (restAlpha_ >= 0.0f) {
            img->color.a = restAlpha_;
        }
    }
}

}  // namespace eng
