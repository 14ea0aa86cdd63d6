#pragma once
// AnimatorController: the description an Animator runs — named parameters (bools and triggers),
// states that each play a procedural motion, and transitions between them with conditions on the
// parameters and a blend duration. Transitions are checked in the order they were added, those
// from any state first.
#include <string>
#include <vector>

#include "engine/anim/procedural_poses.h"

namespace eng {

enum class ParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    bool defaultValue = false;
};

// Holds when the parameter is set (trigger) or equals `value` (bool).
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

struct AnimatorState {
    std::string name;
    Motion motion = Motion::Idle;
    float speed = 1.0f;  // motion time runs this much faster than animator time
};

struct AnimatorTransition {
    int from = -1;  // state index; -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.2f;  // seconds over which the poses blend
    // An any-state transition to the state already playing restarts it only when this is set.
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

    AnimatorController& addParameter(const std::string& name, ParameterType type, bool defaultValue = false);
    // The first state added is the default unless setDefaultState says otherwise.
    AnimatorController& addState(const std::string& name, Motion motion, float speed = 1.0f);
    AnimatorController& setDefaultState(const std::string& name);
    // Names of states and parameters must exist; a bad one is logged and the transition dropped.
    AnimatorController& addTransition(const std::string& from, const std::string& to,
                                      std::vector<AnimatorCondition> conditions, float duration = 0.2f);
    AnimatorController& addAnyStateTransition(const std::string& to, std::vector<AnimatorCondition> conditions,
                                              float duration = 0.2f, bool canTransitionToSelf = false);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int stateIndex(const std::string& name) const;      // -1 when unknown
    int parameterIndex(const std::string& name) const;  // -1 when unknown

private:
    bool addChecked(AnimatorTransition t, const std::string& fromName, const std::string& toName);
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace eng
