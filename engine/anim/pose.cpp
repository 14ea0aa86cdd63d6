#include "engine/anim/pose.h"

#include "engine/scene/transform.h"

namespace eng {

void Pose::rotate(RigPart p, glm::vec3 eulerDegrees) {
    PartPose& part = (*this)[p];
    // Most turns of a pose are about one or two axes. A zero angle gives exactly the identity, and
    // a product with the identity is exactly the other factor, so leaving those out gives the
    // same rotation as the full yaw-pitch-roll product, at a third of the sines and cosines.
    const glm::vec3 r = glm::radians(eulerDegrees);
    glm::quat q = r.y != 0.0f ? glm::angleAxis(r.y, glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
    if (r.x != 0.0f)
        q = r.y != 0.0f ? q * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) : glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    if (r.z != 0.0f) q = q * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    part.rotation = part.rotation * q;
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
