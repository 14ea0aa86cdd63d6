/*
 * Moves an object along timed camera keys. key() keeps the keys sorted by time, sample() finds the
 * pair around a time and interpolates position and rotation, and evaluate() writes the result as
 * the target's local pose. Sampling relies on that order for its binary search.
 */
#include "engine/anim/camera_track.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace eng {
namespace {
// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slope, which at p1 is (p2 - p0) / 2.
glm::vec3 catmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

CameraTrack& CameraTrack::key(double time, glm::vec3 position, glm::vec3 euler) {
    // Euler angles become a quaternion here, so a full turn between two keys is lost, unlike in
    // AnimationClip's Euler keys.
    return key(time, position, Transform::fromEuler(euler));
}

CameraTrack& CameraTrack::key(double time, glm::vec3 position, glm::quat rotation) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](double t, const Key& k) { return t < k.time; });
    keys_.insert(it, Key{time, position, glm::normalize(rotation)});
    return *this;
}

CameraTrack::Key CameraTrack::sample(double t) const {
    if (keys_.empty()) return {t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)};
    // Outside the keys the end key is returned whole, so the result carries that key's time and
    // not t.
    if (t <= keys_.front().time) return keys_.front();
    if (t >= keys_.back().time) return keys_.back();
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](double v, const Key& k) { return v < k.time; });
    const size_t b = static_cast<size_t>(it - keys_.begin());
    const size_t a = b - 1;
    const double span = keys_[b].time - keys_[a].time;
    const float k = span > 0.0 ? static_cast<float>((t - keys_[a].time) / span) : 1.0f;
    Key out{t, {}, {}};
    if (interpolation_ == Interpolation::Linear) {
        out.position = glm::mix(keys_[a].position, keys_[b].position, k);
        out.rotation = glm::slerp(keys_[a].rotation, keys_[b].rotation, k);
    } else {
        // End segments borrow a mirrored neighbour so the curve still passes through every key.
        const glm::vec3 p1 = keys_[a].position, p2 = keys_[b].position;
        // With two keys at x = 0 and x = 4, the mirrored points are -4 and 8, and the curve
        // becomes a straight line at constant speed.
        const glm::vec3 p0 = a > 0 ? keys_[a - 1].position : 2.0f * p1 - p2;
        const glm::vec3 p3 = b + 1 < keys_.size() ? keys_[b + 1].position : 2.0f * p2 - p1;
        out.position = catmullRom(p0, p1, p2, p3, k);
        // Rotation is eased within each segment, so turning slows to a stop at every key, while
        // position follows the curve with the plain k.
        out.rotation = glm::slerp(keys_[a].rotation, keys_[b].rotation, k * k * (3.0f - 2.0f * k));
    }
    return out;
}

void CameraTrack::evaluate(double t) {
    GameObject* go = target_.get();
    // Without keys sample() would give the origin and no rotation, so the target is left where it
    // is.
    if (!go || keys_.empty()) return;
    const Key k = sample(t);
    go->transform().setLocalPosition(k.position);
    go->transform().setLocalRotation(k.rotation);
}

}  // namespace eng
