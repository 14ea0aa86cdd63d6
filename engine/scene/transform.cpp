/*
 * Stores a pose relative to the parent and derives world values on demand by walking up the parent
 * chain. World setters convert into the parent's space and store the local result, so the local
 * fields remain the one source of truth. Each such change calls touch(), and localToWorld()
 * compares stamps to decide whether its cached matrix still holds. A new mutator that skips
 * touch() would leave stale matrices here and in every descendant.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/game_object.h"

namespace eng {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::quat Transform::fromEuler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: roll, then pitch, then yaw. toEuler() relies on this exact
    // order.
    return qy * qx * qz;
}

glm::vec3 Transform::toEuler(glm::quat q) {
    // Inverse of fromEuler (yaw-pitch-roll, Y then X then Z).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes by column, then row. For the Y·X·Z product the third column is (sin y cos x,
    // -sin x, cos y cos x), which yields pitch here and yaw below.
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Within about 0.8° of straight up or down, cos x is nearly zero and yaw and roll turn about
    // the same axis. The other branch then puts the whole turn into yaw and reports roll as 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Report 0..360, with values a rounding error short of 360 reported as 0.
    for (int i = 0; i < 3; ++i) {
        // For example, -30 becomes 330, and 359.9995 becomes 0.
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        if (deg[i] >= 360.0f - 1e-3f) deg[i] = 0.0f;
    }
    return deg;
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = fromEuler(degrees);
    touch();
}
glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(fromEuler(degrees)); }

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    // Points are scaled first, then rotated, then moved.
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
    // Most of a scene stands still: while no transform on the way to the root has changed, the
    // matrix worked out last time is the one the product below would give again.
    const uint64_t stamp = worldStamp();
    // Stamps start at 1 and the cached stamp at 0, so the first call always computes. The
    // recursion below fills the parent's cache too, which siblings then reuse.
    if (stamp == worldMatrixStamp_) return worldMatrix_;
    Transform* p = parent();
    worldMatrix_ = p ? p->localToWorld() * localMatrix() : localMatrix();
    worldMatrixStamp_ = stamp;
    return worldMatrix_;
}

glm::vec3 Transform::position() const {
    Transform* p = parent();
    // The parent's matrix is enough, because this transform's own rotation and scale do not move
    // its origin.
    return p ? glm::vec3(p->localToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::setPosition(glm::vec3 world) {
    Transform* p = parent();
    // Needs an invertible parent matrix, so no ancestor may have a zero scale on an axis.
    localPosition_ = p ? glm::vec3(p->worldToLocal() * glm::vec4(world, 1.0f)) : world;
    touch();
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(glm::quat world) {
    Transform* p = parent();
    // Removes the parent's rotation from the left, the reverse of the product in rotation().
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    touch();
}

glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::rotate(glm::vec3 localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    localRotation_ = glm::normalize(localRotation_ * fromEuler(localEulerDegrees));
    touch();
}

uint64_t Transform::worldStamp() const {
    uint64_t latest = stamp_;
    // With own stamp 5 and parent stamp 9 this gives 9. Any later change takes a number above
    // both, so the maximum must rise.
    for (const GameObject* o = owner_.parent(); o; o = o->parent()) latest = std::max(latest, o->transform().stamp_);
    return latest;
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, and normalising a zero vector
    // would give NaN, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) worldUp = glm::vec3(0, 0, 1);
    setRotation(glm::quatLookAt(dir, worldUp));
}

}  // namespace eng
