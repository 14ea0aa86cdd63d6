#include "engine/anim/pose.h"

#include "engine/scene/transform.h"

namespace eng {

void Pose::rotate(RigPart p, glm::vec3 eulerDegrees) {
    PartPose& part = (*this)[p];
    part.rotation = part.rotation * Transform::fromEuler(eulerDegrees);
}

Pose Pose::blend(const Pose& a, const Pose& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    Pose out;
    for (size_t i = 0; i < kRigPartCount; ++i) {
        out.parts[i].offset = glm::mix(a.parts[i].offset, b.parts[i].offset, t);
        out.parts[i].rotation = glm::slerp(a.parts[i].rotation, b.parts[i].rotation, t);
    }
    return out;
}

}  // namespace eng
