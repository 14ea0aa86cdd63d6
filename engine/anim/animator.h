#pragma once
// Animator: runs an AnimatorController on a character. Game code sets parameters by name
// (setTrigger, resetTrigger, setBool); once a frame, after every update, the animator takes the
// first transition whose conditions hold, blends from the pose it was showing into the new
// state's motion over the transition's duration, and poses the Rig on its object (or below it).
//
// A trigger stays set until a transition it is part of fires, which consumes it. A trigger that
// asks for the state already playing (through an any-state transition) is consumed without
// restarting that state, so a trigger sent every frame does not pile up.
// Disabling the animator freezes the pose where it is. Runs on scaled game time.
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {

class Rig;

class Animator : public Component {
    ENG_COMPONENT(Animator)
public:
    Animator() = default;
    explicit Animator(AnimatorController controller);
    // A copy runs the same controller from its default state, with default parameters.
    Animator(const Animator& other);

    // Replaces the controller; parameters go back to their defaults, the default state starts.
    void setController(AnimatorController controller);
    const AnimatorController& controller() const { return controller_; }

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    bool hasParameter(const std::string& name) const { return controller_.parameterIndex(name) >= 0; }

    // Multiplies the animator's clock.
    float speed = 1.0f;

    const std::string& currentState() const;
    // Seconds the current state has played (scaled by speed).
    float stateTime() const { return stateTime_; }
    bool inTransition() const { return blendDuration_ > 0.0f && blendTime_ < blendDuration_; }
    // The pose shown now (applied to the rig when there is one).
    const Pose& pose() const { return pose_; }

    // One step of `dt` seconds: transitions, clocks, pose. lateUpdate() calls it with the frame's
    // scaled delta time.
    void advance(float dt);
    void lateUpdate() override;
    void awake() override;

private:
    int parameter(const std::string& name, ParameterType type, const char* op) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    void evaluateTransitions();
    void enter(int state, float blend);
    Rig* rig();

    AnimatorController controller_;
    std::vector<bool> values_;
    int state_ = 0;
    float stateTime_ = 0.0f;
    Pose pose_;
    Pose blendFrom_;
    float blendTime_ = 0.0f;
    float blendDuration_ = 0.0f;
    Ref<Rig> rig_;
    bool rigLooked_ = false;
    mutable std::set<std::string> warned_;  // parameter faults already logged
};

}  // namespace eng
