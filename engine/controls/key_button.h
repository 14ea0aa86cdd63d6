#pragma once
// KeyButton: an on-screen button that reports a key as held while a finger presses it (the run
// button reports left Shift, 304). A component on a UI Image; the image brightens while pressed.
// Read the key through Input::getKey, where it joins the keyboard and the gamepad.
#include <glm/glm.hpp>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"

namespace eng {

class KeyButton : public Component, public PointerHandler {
    ENG_COMPONENT(KeyButton)
public:
    KeyButton() = default;
    explicit KeyButton(KeyCode k) : key(k) {}
    // Copies start released.
    KeyButton(const KeyButton& o) : Component(o), PointerHandler(o), key(o.key), pressedAlpha(o.pressedAlpha) {}

    KeyCode key = KeyCode::None;
    // The image's alpha while pressed (its own alpha otherwise).
    float pressedAlpha = 0.8f;

    bool held() const { return !fingers_.empty(); }

    void update() override;
    void onDisable() override { releaseAll(); }
    void onDestroy() override { releaseAll(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    void releaseAll();
    void publish(bool wasHeld);

    std::vector<int> fingers_;  // every pointer pressing it; held until the last one lifts
    float restAlpha_ = -1.0f;
};

}  // namespace eng
