#pragma once
// TouchControls: the on-screen control kit. It sits on the controls canvas's object and holds
// the movement joystick (left thumb), the look pad (right thumb drags) and key buttons that report
// a key as held while pressed (the run button reports left Shift, 304).
//
// Either build() lays the kit out for a phone in landscape, or the scene builds its own widgets
// under the kit's object and the kit binds them on awake. Disabling the canvas hides the kit,
// takes it out of hit testing and lets go of whatever it held.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {

class GameObject;
class Joystick;
class KeyButton;
class LookPad;

class TouchControls : public Component {
    ENG_COMPONENT(TouchControls)
public:
    // Sizes in canvas units of the 1920×1080 reference: a thumb covers about 200.
    static constexpr float kJoystickSize = 360.0f;
    static constexpr float kKnobSize = 150.0f;
    static constexpr float kButtonSize = 200.0f;
    static constexpr float kMargin = 60.0f;

    // The parts; those left unset are found under this object on awake.
    Ref<Joystick> joystick;
    Ref<LookPad> lookPad;
    std::vector<Ref<KeyButton>> keyButtons;

    void awake() override;

    // Builds the kit under `canvasObject` (which gets a Canvas drawn below the HUD if it has
    // none): the look pad over the right half, the joystick bottom-left and the run button
    // (left Shift) bottom-right, each semi-transparent. Call while building a scene.
    static TouchControls& build(GameObject& canvasObject);
    // Adds a round key button with an optional label: `position` is its centre, in canvas units
    // from `anchor` (a corner or edge point of the canvas, as fractions; y up).
    KeyButton& addKeyButton(const std::string& objectName, KeyCode key, glm::vec2 anchor, glm::vec2 position,
                            float diameter = kButtonSize, const std::string& label = "");

    // Shown: active, enabled and on an enabled canvas.
    bool shown() const;
    // The first key button reporting `k`, or nullptr.
    KeyButton* keyButton(KeyCode k) const;
    // Whether a key is held: an on-screen button, the keyboard and the gamepad alike.
    static bool getKey(KeyCode k);
};

}  // namespace eng
