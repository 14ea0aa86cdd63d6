#pragma once
// CameraTrack: moves an object (a cutscene camera) through key poses — local position and
// rotation at given times. Before the first key it holds the first pose, after the last the last.
// Linear interpolation goes straight from key to key; Smooth follows a Catmull-Rom curve through
// the positions (no corners at the keys) and eases the rotations.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/anim/timeline_track.h"
#include "engine/scene/game_object.h"

namespace eng {

enum class Interpolation { Linear, Smooth };

class CameraTrack : public TimelineTrack {
public:
    struct Key {
        double time;
        glm::vec3 position;
        glm::quat rotation;
    };

    explicit CameraTrack(GameObject& camera, Interpolation interpolation = Interpolation::Smooth)
        : target_(&camera), interpolation_(interpolation) {}

    // Keys may be added in any order. Rotation as Euler angles in degrees, or a quaternion.
    CameraTrack& key(double time, glm::vec3 localPosition, glm::vec3 localEulerDegrees);
    CameraTrack& key(double time, glm::vec3 localPosition, glm::quat localRotation);

    GameObject* target() const { return target_.get(); }
    const std::vector<Key>& keys() const { return keys_; }
    // The pose the track gives at `t`.
    Key sample(double t) const;

    double end() const override { return keys_.empty() ? 0.0 : keys_.back().time; }
    void evaluate(double t) override;
    std::unique_ptr<TimelineTrack> clone() const override { return std::make_unique<CameraTrack>(*this); }

private:
    Ref<GameObject> target_;
    Interpolation interpolation_;
    std::vector<Key> keys_;
};

}  // namespace eng
