/*
 * Builds the tables of parameters, states and transitions that an animator reads by index. Names
 * are resolved to indices when a transition is added, so the states and parameters it uses must be
 * added first. Entries are appended and not removed or reordered, which keeps those stored indices
 * valid. Mistakes are logged and skipped, and the builder methods return the controller so that
 * calls can be chained.
 */
#include "engine/anim/animator_controller.h"

#include "engine/platform/log.h"

namespace eng {

AnimatorController& AnimatorController::addParameter(const std::string& name, ParameterType type, bool defaultValue) {
    if (parameterIndex(name) >= 0) {
        log("[Animator] " + name_ + ": parameter '" + name + "' defined twice; keeping the first");
        return *this;
    }
    // Only a bool can start as true; a default given for a trigger is dropped, so no transition
    // fires from a trigger that nobody set.
    parameters_.push_back({name, type, type == ParameterType::Bool && defaultValue});
    return *this;
}

AnimatorController& AnimatorController::addState(const std::string& name, Motion motion, float speed) {
    // Names must be unique because lookups return the first match, which would leave a second
    // state of that name out of reach.
    if (stateIndex(name) >= 0) {
        log("[Animator] " + name_ + ": state '" + name + "' defined twice; keeping the first");
        return *this;
    }
    states_.push_back({name, motion, speed});
    return *this;
}

AnimatorController& AnimatorController::setDefaultState(const std::string& name) {
    const int i = stateIndex(name);
    // An unknown name leaves the previous default in place, which is index 0, the first state
    // added, if none was chosen.
    if (i < 0)
        log("[Animator] " + name_ + ": no state '" + name + "' to start in");
    else
        defaultState_ = i;
    return *this;
}

// Checks a transition with its indices already resolved and stores it only if every name was
// found. Since -1 in from means both "any state" and "not found", fromName tells them apart: empty
// is a deliberate any-state transition. With several faults, the log names the last one found.
bool AnimatorController::addChecked(AnimatorTransition t, const std::string& fromName, const std::string& toName) {
    std::string fault;
    if (t.to < 0) fault = "no state '" + toName + "'";
    if (t.from < 0 && !fromName.empty()) fault = "no state '" + fromName + "'";
    // Checking parameters here lets the animator use the looked-up index without testing for -1.
    for (const AnimatorCondition& c : t.conditions)
        if (parameterIndex(c.parameter) < 0) fault = "no parameter '" + c.parameter + "'";
    if (!fault.empty()) {
        log("[Animator] " + name_ + ": transition to '" + toName + "' dropped: " + fault);
        return false;
    }
    transitions_.push_back(std::move(t));
    return true;
}

AnimatorController& AnimatorController::addTransition(const std::string& from, const std::string& to,
                                                      std::vector<AnimatorCondition> conditions, float duration) {
    AnimatorTransition t;
    t.from = stateIndex(from);
    t.to = stateIndex(to);
    t.conditions = std::move(conditions);
    t.duration = duration;
    // An empty source name would read as "any state": refuse it here.
    addChecked(std::move(t), from.empty() ? std::string("<empty>") : from, to);
    return *this;
}

AnimatorController& AnimatorController::addAnyStateTransition(const std::string& to,
                                                              std::vector<AnimatorCondition> conditions, float duration,
                                                              bool canTransitionToSelf) {
    AnimatorTransition t;
    t.from = -1;
    t.to = stateIndex(to);
    t.conditions = std::move(conditions);
    t.duration = duration;
    t.canTransitionToSelf = canTransitionToSelf;
    addChecked(std::move(t), "", to);
    return *this;
}

int AnimatorController::stateIndex(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(const std::string& name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
