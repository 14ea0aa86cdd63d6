#pragma once
// Tweens: a value driven to a target over a duration with an ease. A tween runs on scaled time
// unless told otherwise, dies with its target (the tracked object it was made for), and may loop
// back and forth. Build one with the helpers at the bottom and configure it fluently:
//
//   eng::tweenScale(logo.transform(), glm::vec3(1), 0.5f).setLoops(-1, eng::LoopType::Yoyo);
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>
#include <vector>

#include "engine/scene/handle.h"

namespace eng {

class Transform;

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };
float applyEase(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

class TweenState;

// A handle to a running tween; configure it right after creating it.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}
    Tween& setEase(Ease e);
    // loops < 0: forever. A loop is one pass; Yoyo passes alternate direction.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& onComplete(std::function<void()> fn);
    // Runs on real time instead of scaled time.
    Tween& setRealtime(bool realtime = true);
    Tween& setDelay(float seconds);
    void kill(bool complete = false);
    bool active() const;

private:
    std::shared_ptr<TweenState> s_;
};

class TweenState {
public:
    virtual ~TweenState() = default;
    // Progress in 0..1 after easing has been applied by the manager; `raw` is un-eased progress.
    virtual void apply(float eased, float raw) = 0;
    // Reads the start value when the tween begins.
    virtual void begin() {}

    std::shared_ptr<LifeToken> target;
    float duration = 1.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realtime = false;
    bool killed = false;
    bool begun = false;
    int loopsDone = 0;
    std::function<void()> complete;
};

class TweenManager {
public:
    Tween add(std::shared_ptr<TweenState> state);
    // Advances every tween; completion callbacks run after all tweens have been stepped.
    void update(float scaledDt, float realDt);
    size_t activeCount() const { return tweens_.size() + added_.size(); }
    void killTarget(const LifeToken* target);
    void clear() {
        tweens_.clear();
        added_.clear();
    }

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> added_;
};

// A float between two values through a setter; `owner` is whose death ends the tween.
Tween tweenFloat(const Tracked& owner, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration);
Tween tweenScale(Transform& t, glm::vec3 to, float duration);
Tween tweenLocalMove(Transform& t, glm::vec3 to, float duration);
// One axis (0 x, 1 y, 2 z) of the local position.
Tween tweenLocalMoveAxis(Transform& t, int axis, float to, float duration);
// To local Euler angles in degrees, the shortest way round.
Tween tweenLocalRotate(Transform& t, glm::vec3 toEulerDegrees, float duration);
// Shakes the local rotation and ends where it began. strength in degrees per axis; vibrato is
// shakes per second; randomness 0..180 degrees of direction change between shakes.
Tween shakeRotation(Transform& t, float duration, glm::vec3 strength = glm::vec3(90.0f), int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

}  // namespace eng
