/*
 * Runs a controller's state machine and turns it into a pose each step. Setters only record
 * parameter values; advance() later reads them to choose a transition, moves the clocks, computes
 * the state's motion, blends it and hands the result to the rig. values_ runs parallel to the
 * controller's parameter list, and state_ indexes its state list, so both are rebuilt whenever the
 * controller is replaced.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/rig.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace eng {

Animator::Animator(AnimatorController controller) { setController(std::move(controller)); }

// Going through setController() leaves the rig lookup, the running blend and the logged warnings
// behind, so the copy finds the rig on its own object.
Animator::Animator(const Animator& other) : Component(other), speed(other.speed) { setController(other.controller_); }

void Animator::setController(AnimatorController controller) {
    controller_ = std::move(controller);
    values_.clear();
    for (const AnimatorParameter& p : controller_.parameters()) values_.push_back(p.defaultValue);
    // -1 marks a controller without states; advance() then does nothing and currentState() gives
    // an empty name.
    const int first = controller_.states().empty() ? -1 : controller_.defaultState();
    state_ = first;
    stateTime_ = 0.0f;
    blendTime_ = blendDuration_ = 0.0f;
    // The pose is computed at once so that a transition on the very first step has a real pose to
    // blend from.
    pose_ = first >= 0 ? proceduralPose(controller_.states()[static_cast<size_t>(first)].motion, 0.0f) : Pose{};
}

// Maps a name to its index in values_, or -1 when it is unknown or of the other type, in which
// case the callers change nothing. The warning is kept per name, so a second kind of fault on the
// same name is not logged.
int Animator::parameter(const std::string& name, ParameterType type, const char* op) const {
    const int i = controller_.parameterIndex(name);
    const char* fault = nullptr;
    if (i < 0)
        fault = "no such parameter";
    else if (controller_.parameters()[static_cast<size_t>(i)].type != type)
        fault = type == ParameterType::Trigger ? "it is a bool, not a trigger" : "it is a trigger, not a bool";
    if (!fault) return i;
    // Game code sets parameters every frame: say it once per name.
    if (warned_.insert(name).second) {
        log("[Animator] " + gameObject().name() + ": " + op + "(\"" + name + "\") ignored: " + fault +
            " in controller " + controller_.name());
    }
    return -1;
}

void Animator::setTrigger(const std::string& name) {
    if (int i = parameter(name, ParameterType::Trigger, "setTrigger"); i >= 0) values_[static_cast<size_t>(i)] = true;
}

void Animator::resetTrigger(const std::string& name) {
    if (int i = parameter(name, ParameterType::Trigger, "resetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)] = false;
}

// Looks the name up directly and not through parameter(), so asking about an unknown trigger or a
// bool answers false without logging.
bool Animator::isTriggerSet(const std::string& name) const {
    const int i = controller_.parameterIndex(name);
    return i >= 0 && controller_.parameters()[static_cast<size_t>(i)].type == ParameterType::Trigger &&
           values_[static_cast<size_t>(i)];
}

void Animator::setBool(const std::string& name, bool value) {
    if (int i = parameter(name, ParameterType::Bool, "setBool"); i >= 0) values_[static_cast<size_t>(i)] = value;
}

bool Animator::getBool(const std::string& name) const {
    const int i = parameter(name, ParameterType::Bool, "getBool");
    return i >= 0 && values_[static_cast<size_t>(i)];
}

const std::string& Animator::currentState() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return state_ >= 0 ? controller_.states()[static_cast<size_t>(state_)].name : none;
}

// All conditions must hold, and a transition without conditions holds at once. For a trigger only
// its being set counts; the condition's value is ignored. The index needs no check because the
// controller drops transitions that name unknown parameters.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const size_t i = static_cast<size_t>(controller_.parameterIndex(c.parameter));
        const bool isTrigger = controller_.parameters()[i].type == ParameterType::Trigger;
        if (isTrigger ? !values_[i] : values_[i] != c.value) return false;
    }
    return true;
}

// Clears only the triggers this transition names. Bools keep their value until game code changes
// them.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const size_t i = static_cast<size_t>(controller_.parameterIndex(c.parameter));
        if (controller_.parameters()[i].type == ParameterType::Trigger) values_[i] = false;
    }
}

void Animator::evaluateTransitions() {
    // Any-state transitions first, then those leaving the current state; the first that holds wins.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller_.transitions()) {
            // The first pass takes only transitions with from == -1, the second only those leaving
            // state_. At most one is entered per call, so a chain of states needs several steps.
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            if (!conditionsHold(t)) continue;
            // Consumed before the self check below, so a trigger for the state already playing is
            // used up even though nothing is entered; the scan then goes on to later transitions.
            consumeTriggers(t);
            if (t.from == -1 && t.to == state_ && !t.canTransitionToSelf) continue;  // already there
            enter(t.to, t.duration);
            return;
        }
    }
}

void Animator::enter(int state, float blend) {
    blendFrom_ = pose_;  // from what is on screen, even mid-blend
    state_ = state;
    stateTime_ = 0.0f;
    blendTime_ = 0.0f;
    // A duration of zero or less becomes 0, which makes advance() show the new state's pose at
    // once.
    blendDuration_ = std::max(blend, 0.0f);
}

Rig* Animator::rig() {
    // The search runs once and its result is kept even when nothing was found, so a Rig added
    // afterwards is not picked up.
    if (!rigLooked_) {
        rigLooked_ = true;
        Rig* r = gameObject().getComponent<Rig>();
        if (!r) r = gameObject().getComponentInChildren<Rig>(true);
        rig_.reset(r);
    }
    return rig_.get();
}

void Animator::advance(float dt) {
    if (state_ < 0) return;
    dt = std::max(dt, 0.0f) * std::max(speed, 0.0f);
    // Transitions come before the clocks, so a state entered now already receives this step's dt.
    // They are also evaluated when dt is 0.
    evaluateTransitions();
    const AnimatorState& s = controller_.states()[static_cast<size_t>(state_)];
    // The state's own speed scales only its motion time; the blend below runs on dt alone, so a
    // fast state does not shorten its transition.
    stateTime_ += dt * s.speed;
    const Pose target = proceduralPose(s.motion, stateTime_);
    if (blendDuration_ > 0.0f && blendTime_ < blendDuration_) {
        blendTime_ = std::min(blendTime_ + dt, blendDuration_);
        const float k = blendTime_ / blendDuration_;
        // Smoothstep eases the blend in and out: 0.05 s into a 0.2 s blend, k = 0.25 and the
        // weight is 0.0625 * 2.5 = 0.156. At k = 1 the weight is 1, so the blend ends exactly on
        // the target.
        pose_ = Pose::blend(blendFrom_, target, k * k * (3.0f - 2.0f * k));
    } else {
        pose_ = target;
    }
    if (Rig* r = rig()) r->apply(pose_);
}

void Animator::awake() { rig(); }

void Animator::lateUpdate() { advance(time().deltaTime); }

}  // namespace eng
