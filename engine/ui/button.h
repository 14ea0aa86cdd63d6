#pragma once
// Button: a widget bound to ONE operation of a target component, called by name when tapped
// (press and release over the same button). The binding reads as text, "LockSystem.SetCode(7)" or
// "MainMenuHandler.PlayBtn", which is what automation scripts press. The button tints its
// object's graphics and everything below it: dimmed while not interactable, darker while pressed.
// A button's rectangle takes taps even without an Image of its own.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {

class Button : public Component {
    ENG_COMPONENT(Button)
public:
    bool interactable = true;
    glm::vec4 normalTint{1.0f};
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.5f};
    // Engine-side listeners, called after the bound operation on every click.
    std::vector<std::function<void()>> onClick;

    // Binds the button to `operation` of `target`, with an optional numeric argument.
    void setBinding(Component& target, std::string operation, OpArg argument = OpArg::none());
    void clearBinding();
    Component* target() const { return target_.get(); }
    const std::string& operation() const { return operation_; }
    const OpArg& argument() const { return argument_; }
    // "Type.Operation" or "Type.Operation(arg)"; empty when unbound. Kept after the target is gone.
    const std::string& binding() const { return binding_; }
    // The argument as the binding writes it: whole numbers without decimals ("7"), others in
    // their shortest form ("0.5").
    static std::string formatArgument(double value);

    // What a completed tap does: the bound operation, then the listeners. Logs and does nothing
    // else when the target is gone or the operation is unknown.
    void click();
    int clickCount() const { return clickCount_; }

    // The tint the button gives its graphics now.
    glm::vec4 currentTint() const;
    bool pressedLook() const { return pressed_; }
    void setPressedLook(bool on) { pressed_ = on; }

private:
    Ref<Component> target_;
    std::string operation_;
    OpArg argument_;
    std::string binding_;
    int clickCount_ = 0;
    bool pressed_ = false;
};

}  // namespace eng
