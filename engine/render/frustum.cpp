/*
 * Turns a view-projection matrix into six inward planes once, then tests each sphere against them
 * by signed distance.
 */
#include "engine/render/frustum.h"

namespace eng {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combined: left, right, bottom, top, near, far.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Unit normals make the plane equation a distance in world units, comparable with the radius
    // below.
    for (auto& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::intersectsSphere(glm::vec3 c, float radius) const {
    for (const auto& p : planes_)
        if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
}

}  // namespace eng
