#pragma once
// Pose: how far each part of a character rig is moved from its rest pose — a position offset in
// the part's parent space (scene units) and a rotation applied after the rest rotation.
#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// The parts a character rig built from primitives has. Root is the figure's pivot (it falls
// over in death); Body is the torso, with Head and the limbs usually its children.
enum class RigPart { Root, Body, Head, LeftArm, RightArm, LeftLeg, RightLeg, Count };
constexpr size_t kRigPartCount = static_cast<size_t>(RigPart::Count);

struct PartPose {
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Pose {
    std::array<PartPose, kRigPartCount> parts{};

    PartPose& operator[](RigPart p) { return parts[static_cast<size_t>(p)]; }
    const PartPose& operator[](RigPart p) const { return parts[static_cast<size_t>(p)]; }
    // Rotates a part by Euler angles in degrees (x pitch, y yaw, z roll) on top of what it has.
    void rotate(RigPart p, glm::vec3 eulerDegrees);

    // `t` = 0 gives `a`, 1 gives `b`; rotations take the shortest way.
    static Pose blend(const Pose& a, const Pose& b, float t);
};

}  // namespace eng
