/*
 * Stores keyframes per object path and turns a playing time into a pose. The key methods insert
 * into lists kept sorted by time and stretch the clip's length, which clipTime() then uses to wrap
 * or clamp elapsed time. apply() takes that clip time, finds the surrounding keys in each channel
 * and writes the interpolated values to a transform. The binary searches depend on the sorted
 * order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/transform.h"

namespace eng {
namespace {

template <class T>
void insertSorted(std::vector<AnimationClip::Key<T>>& keys, float time, T value) {
    // upper_bound places a key after those already at the same time, so keys added at 1 s as A and
    // then B stay in that order and make a jump from A to B.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.time; });
    keys.insert(it, {time, value});
}

// The two keys around `t` and how far between them it is.
template <class T>
bool bracket(const std::vector<AnimationClip::Key<T>>& keys, float t, size_t& a, size_t& b, float& k) {
    if (keys.empty()) return false;
    // Times at or outside the ends use one key for both sides, so values are held and not
    // extrapolated, and the search below is sure to find a key on each side of t.
    if (t <= keys.front().time) {
        a = b = 0;
        k = 0.0f;
        return true;
    }
    if (t >= keys.back().time) {
        a = b = keys.size() - 1;
        k = 0.0f;
        return true;
    }
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& key) { return v < key.time; });
    b = static_cast<size_t>(it - keys.begin());
    a = b - 1;
    const float span = keys[b].time - keys[a].time;
    // With keys at 1 s and 3 s, t = 2.5 gives a = 0, b = 1 and k = 1.5 / 2 = 0.75.
    k = span > 0.0f ? (t - keys[a].time) / span : 1.0f;
    return true;
}

template <class T>
bool sampleLinear(const std::vector<AnimationClip::Key<T>>& keys, float t, T& out) {
    size_t a, b;
    float k;
    if (!bracket(keys, t, a, b, k)) return false;
    out = glm::mix(keys[a].value, keys[b].value, k);
    return true;
}

}  // namespace

// Finds the track for the path or creates an empty one. Creating one can reallocate tracks_, so a
// reference returned earlier must not be kept across calls.
AnimationClip::Track& AnimationClip::track(const std::string& path) {
    for (Track& t : tracks_)
        if (t.path == path) return t;
    tracks_.push_back(Track{path, {}, {}, {}, {}});
    return tracks_.back();
}

void AnimationClip::extend(float time) { length_ = std::max(length_, time); }

AnimationClip& AnimationClip::positionKey(const std::string& path, float time, glm::vec3 p) {
    time = std::max(time, 0.0f);
    insertSorted(track(path).position, time, p);
    extend(time);
    return *this;
}

AnimationClip& AnimationClip::rotationKey(const std::string& path, float time, glm::vec3 euler) {
    time = std::max(time, 0.0f);
    Track& t = track(path);
    // The refusal comes before the insert and extend(), so an ignored key does not lengthen the
    // clip. Keeping the two rotation lists exclusive means apply() writes rotation from one
    // source.
    if (!t.rotation.empty()) {
        log("[Animation] " + name_ + ": Euler key on '" + path + "' ignored: the track has quaternion keys");
        return *this;
    }
    insertSorted(t.eulerRotation, time, euler);
    extend(time);
    return *this;
}

AnimationClip& AnimationClip::rotationKey(const std::string& path, float time, glm::quat q) {
    time = std::max(time, 0.0f);
    Track& t = track(path);
    if (!t.eulerRotation.empty()) {
        log("[Animation] " + name_ + ": quaternion key on '" + path + "' ignored: the track has Euler keys");
        return *this;
    }
    // Normalised because slerp expects unit quaternions.
    insertSorted(t.rotation, time, glm::normalize(q));
    extend(time);
    return *this;
}

AnimationClip& AnimationClip::scaleKey(const std::string& path, float time, glm::vec3 s) {
    time = std::max(time, 0.0f);
    insertSorted(track(path).scale, time, s);
    extend(time);
    return *this;
}

float AnimationClip::clipTime(float elapsed) const {
    elapsed = std::max(elapsed, 0.0f);
    // A clip with no keys, or with all its keys at 0, has no length; returning here keeps fmod
    // from dividing by zero.
    if (length_ <= 0.0f) return 0.0f;
    switch (wrap_) {
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::min(elapsed, length_);
        case WrapMode::Loop:
            // Elapsed time equal to the length wraps to 0, so a loop shows its first frame there
            // and not its last.
            return std::fmod(elapsed, length_);
        case WrapMode::PingPong: {
            // One cycle is there and back: for a 2 s clip, 3 s elapsed gives m = 3 and a clip time
            // of 4 - 3 = 1 s, on the way back.
            const float m = std::fmod(elapsed, 2.0f * length_);
            return m <= length_ ? m : 2.0f * length_ - m;
        }
    }
    return 0.0f;
}

// A channel without keys is skipped, leaving that part of the transform as it was, so a clip can
// animate rotation alone.
void AnimationClip::apply(const Track& tr, Transform& target, float t) const {
    glm::vec3 v;
    if (sampleLinear(tr.position, t, v)) target.setLocalPosition(v);
    if (sampleLinear(tr.eulerRotation, t, v)) target.setLocalEulerAngles(v);
    if (sampleLinear(tr.scale, t, v)) target.setLocalScale(v);
    size_t a, b;
    float k;
    if (bracket(tr.rotation, t, a, b, k))
        target.setLocalRotation(glm::slerp(tr.rotation[a].value, tr.rotation[b].value, k));
}

}  // namespace eng
