/*
 * Advances timed changes of values once per frame. A factory builds a state holding its start,
 * target and write-back logic, and add() queues it; update() then runs down the delay, captures
 * the start value, turns elapsed time into progress and applies it eased. Killing only marks a
 * state, and update() removes marked ones after its loop, so killing from a callback is possible.
 * Tween handles share the state with the manager, so their setters act on a tween already queued.
 */
#include "engine/time/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/transform.h"
#include "engine/time/random.h"

namespace eng {

float applyEase(Ease ease, float t) {
    // Input outside 0..1 is held at the ends, so every curve starts at 0 and finishes at 1, up to
    // rounding.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kPi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5: an input of 0.25 gives 0.125, and 0.75 gives 1 - 0.25/2 =
            // 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    }
    return t;
}

Tween& Tween::setEase(Ease e) {
    // Like the other setters, does nothing on an empty handle and returns the handle so that calls
    // can be chained.
    if (s_) s_->ease = e;
    return *this;
}
Tween& Tween::setLoops(int loops, LoopType type) {
    if (s_) {
        // Zero means one pass. A negative count never meets the finish test in update(), so the
        // tween repeats until killed or its target is gone.
        s_->loops = loops == 0 ? 1 : loops;
        s_->loopType = type;
    }
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    if (s_) s_->complete = std::move(fn);
    return *this;
}
Tween& Tween::setRealtime(bool realtime) {
    if (s_) s_->realtime = realtime;
    return *this;
}
Tween& Tween::setDelay(float seconds) {
    if (s_) s_->delay = seconds;
    return *this;
}
void Tween::kill(bool complete) {
    if (!s_ || s_->killed) return;
    if (complete) {
        // A tween still waiting or never updated has no start value yet, and apply() may depend on
        // what begin() prepares.
        if (!s_->begun) s_->begin();
        s_->apply(applyEase(s_->ease, 1.0f), 1.0f);
        if (s_->complete) s_->complete();
    }
    s_->killed = true;
}
bool Tween::active() const { return s_ && !s_->killed && s_->target && s_->target->alive; }

Tween TweenManager::add(std::shared_ptr<TweenState> state) {
    // Kept apart from tweens_ because a setter or begin() may add a tween during the update loop.
    // It joins at the start of the next update.
    added_.push_back(state);
    return Tween(std::move(state));
}

void TweenManager::killTarget(const LifeToken* target) {
    // Both lists are searched, so a tween that has not yet had its first update is caught too.
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->target.get() == target) t->killed = true;
}

void TweenManager::update(float scaledDt, float realDt) {
    for (auto& a : added_) tweens_.push_back(std::move(a));
    added_.clear();
    // Callbacks wait until the loop and the erase are over, because they may add or kill tweens.
    std::vector<std::function<void()>> completions;
    for (auto& tp : tweens_) {
        TweenState& t = *tp;
        if (t.killed) continue;
        if (!t.target || !t.target->alive) {
            t.killed = true;  // its target is gone: the tween dies silently
            continue;
        }
        float dt = t.realtime ? realDt : scaledDt;
        if (t.delay > 0.0f) {
            t.delay -= dt;
            if (t.delay > 0.0f) continue;
            // Time beyond the delay is carried into the motion: with 0.3 left and a step of 0.5,
            // the tween starts 0.2 seconds in.
            dt = -t.delay;
            t.delay = 0.0f;
        }
        // Done after the delay, so the motion starts from the value held at that moment, not at
        // creation.
        if (!t.begun) {
            t.begun = true;
            t.begin();
        }
        t.elapsed += dt;
        // A zero duration would divide by zero below; this way it finishes on its first step with
        // time in it.
        const float dur = std::max(t.duration, 1e-6f);
        bool finished = false;
        // Whole passes completed this frame (a long frame may finish several).
        while (t.elapsed >= dur) {
            ++t.loopsDone;
            if (t.loops >= 0 && t.loopsDone >= t.loops) {
                finished = true;
                break;
            }
            // Keeps the remainder for the next pass. With duration 1, five loops and 2.3 elapsed,
            // two passes are counted and 0.3 is left.
            t.elapsed -= dur;
        }
        float raw;
        if (finished) {
            // A finished yoyo with an even number of passes ends where it started.
            bool backward = t.loopType == LoopType::Yoyo && (t.loopsDone % 2 == 0);
            raw = backward ? 0.0f : 1.0f;
        } else {
            raw = t.elapsed / dur;
            // After an odd number of passes the yoyo is on its way back, so 0.3 of a pass reads as
            // 0.7.
            if (t.loopType == LoopType::Yoyo && (t.loopsDone % 2 == 1)) raw = 1.0f - raw;
        }
        // Both values are passed because a shake follows raw progress and ignores the easing.
        t.apply(applyEase(t.ease, raw), raw);
        if (finished) {
            t.killed = true;
            if (t.complete) completions.push_back(t.complete);
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->killed; }), tweens_.end());
    for (auto& fn : completions) fn();
}

namespace {

// Moves any value that can be read, written and interpolated. Each step is computed from the fixed
// start and end, so rounding does not build up over frames.
template <class T, class Lerp>
class ValueTween : public TweenState {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T to, Lerp lerp)
        : get_(std::move(get)), set_(std::move(set)), to_(to), lerp_(lerp) {}
    void begin() override { from_ = get_(); }
    void apply(float eased, float) override { set_(lerp_(from_, to_, eased)); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T from_{}, to_;
    Lerp lerp_;
};

// Callers name T explicitly, since it cannot be deduced from a lambda passed as std::function. The
// owner's life token becomes the target, which lets update() drop the tween once the owner is
// gone.
template <class T, class Lerp>
Tween make(const Tracked& owner, std::function<T()> get, std::function<void(T)> set, T to, float duration, Lerp lerp) {
    auto s = std::make_shared<ValueTween<T, Lerp>>(std::move(get), std::move(set), to, lerp);
    s->target = owner.lifeToken();
    s->duration = duration;
    return engine().tweens().add(std::move(s));
}

auto lerpFloat = [](float a, float b, float t) { return a + (b - a) * t; };
auto lerpVec = [](glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; };
// Shortest way: slerp picks the nearer of q and -q.
auto slerpQuat = [](glm::quat a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
};

// Swings a rotation about its starting value. begin() lays out a list of angle offsets in degrees,
// and apply() moves from one to the next. Every step is built on start_, so offsets never
// accumulate, but rotation set by other code meanwhile is overwritten.
class ShakeTween : public TweenState {
public:
    ShakeTween(Transform& t, glm::vec3 strength, int vibrato, float randomness, bool fadeOut)
        : t_(t), strength_(strength), vibrato_(std::max(1, vibrato)), randomness_(randomness), fadeOut_(fadeOut) {}
    void begin() override {
        start_ = t_.localRotation();
        // One point per shake; each turns away from the previous direction by up to `randomness`.
        int count = std::max(2, static_cast<int>(std::round(vibrato_ * duration)));
        // A local generator takes a single number from the shared one, so the number of points
        // does not shift other draws of the run.
        std::mt19937 rng(Random::next32());  // the run's seed decides the shake
        // The distribution needs its low bound no higher than its high one, so randomness must not
        // be negative.
        std::uniform_real_distribution<float> jitter(-randomness_, randomness_);
        float angle = std::uniform_real_distribution<float>(0.0f, 360.0f)(rng);
        points_.clear();
        for (int i = 0; i < count; ++i) {
            // With 5 points the strengths are 1, 0.8, 0.6, 0.4 and 0.2.
            float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / count : 1.0f;
            // The half turn sends each point to roughly the opposite side, which makes the motion
            // swing instead of wander.
            angle += 180.0f + jitter(rng);
            float r = glm::radians(angle);
            glm::vec3 dir(std::cos(r), std::sin(r), std::cos(r) * std::sin(r));
            points_.push_back(dir * strength_ * fade);
        }
        points_.push_back(glm::vec3(0.0f));  // ends where it began
    }
    void apply(float, float raw) override {
        float pos = raw * (points_.size() - 1);
        // With 6 stored points, raw 0.5 gives pos 2.5: halfway from points_[1] to points_[2]. The
        // limit keeps the index within the list when raw is 1.
        size_t i = std::min(static_cast<size_t>(pos), points_.size() - 2);
        float f = pos - i;
        glm::vec3 prev = i == 0 ? glm::vec3(0.0f) : points_[i - 1];
        glm::vec3 offset = i == 0 ? points_[0] * f : prev + (points_[i] - prev) * f;
        if (raw >= 1.0f) offset = glm::vec3(0.0f);
        t_.setLocalRotation(start_ * Transform::fromEuler(offset));
    }

private:
    Transform& t_;
    glm::vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    glm::quat start_{1, 0, 0, 0};
    std::vector<glm::vec3> points_;
};

}  // namespace

Tween tweenFloat(const Tracked& owner, std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
    return make<float>(owner, std::move(get), std::move(set), to, duration, lerpFloat);
}

Tween tweenScale(Transform& t, glm::vec3 to, float duration) {
    // The lambdas hold the transform by reference. update() checks the owner's token before it
    // calls them.
    return make<glm::vec3>(
        t.gameObject(), [&t] { return t.localScale(); }, [&t](glm::vec3 v) { t.setLocalScale(v); }, to, duration,
        lerpVec);
}

Tween tweenLocalMove(Transform& t, glm::vec3 to, float duration) {
    return make<glm::vec3>(
        t.gameObject(), [&t] { return t.localPosition(); }, [&t](glm::vec3 v) { t.setLocalPosition(v); }, to, duration,
        lerpVec);
}

Tween tweenLocalMoveAxis(Transform& t, int axis, float to, float duration) {
    // The axis indexes a vec3, so -1 becomes 0 and 7 becomes 2.
    axis = std::clamp(axis, 0, 2);
    return make<float>(
        t.gameObject(), [&t, axis] { return t.localPosition()[axis]; },
        [&t, axis](float v) {
            // Reads the position anew at each step and replaces one component, so tweens on other
            // axes can run at the same time.
            glm::vec3 p = t.localPosition();
            p[axis] = v;
            t.setLocalPosition(p);
        },
        to, duration, lerpFloat);
}

Tween tweenLocalRotate(Transform& t, glm::vec3 toEulerDegrees, float duration) {
    // Interpolates orientations, not angles: going from 0 to 350 degrees about one axis turns 10
    // degrees backwards.
    return make<glm::quat>(
        t.gameObject(), [&t] { return t.localRotation(); }, [&t](glm::quat q) { t.setLocalRotation(q); },
        Transform::fromEuler(toEulerDegrees), duration, slerpQuat);
}

Tween shakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    auto s = std::make_shared<ShakeTween>(t, strength, vibrato, randomness, fadeOut);
    s->target = t.gameObject().lifeToken();
    // Must be set before the first update, because begin() derives the number of points from it.
    s->duration = duration;
    s->ease = Ease::Linear;
    return engine().tweens().add(std::move(s));
}

}  // namespace eng
