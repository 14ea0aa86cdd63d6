/*
 * Turns a click into a call by name on the bound component, then runs the listeners. The binding
 * text is built once, at binding time, and outlasts the target. Clicking does not check
 * interactable, which here only affects the tint.
 */
#include "engine/ui/button.h"

#include <cmath>

#include "engine/platform/compat.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace eng {

std::string Button::formatArgument(double value) {
    // Below 1e15 the cast cannot overflow, so 7.0 gives "7"; 0.5, infinities and NaN fall through.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return shortestText(value);
}

void Button::setBinding(Component& target, std::string operation, OpArg argument) {
    target_.reset(&target);
    operation_ = std::move(operation);
    argument_ = argument;
    binding_ = std::string(target.typeName()) + "." + operation_;
    if (argument_.present) {
        binding_ += '(';
        binding_ += formatArgument(argument_.value);
        binding_ += ')';
    }
    target.checkOperation(operation_, binding_);
}

void Button::clearBinding() {
    target_.reset();
    operation_.clear();
    argument_ = OpArg::none();
    binding_.clear();
}

void Button::click() {
    ++clickCount_;
    // Tests the text rather than the target, so an unbound button stays silent while a lost target
    // is logged.
    if (!binding_.empty()) {
        if (Component* t = target_.get())
            t->callOperation(operation_, argument_);
        else
            log("UI: button " + gameObject().path() + " is bound to " + binding_ + ", whose target is gone");
    }
    // A copy: a listener may change the list.
    auto listeners = onClick;
    for (auto& fn : listeners)
        if (fn) engine().guarded(*this, "onClick", fn);
}

glm::vec4 Button::currentTint() const {
    // Disabled wins over pressed.
    if (!interactable) return disabledTint;
    return pressed_ ? pressedTint : normalTint;
}

}  // namespace eng
