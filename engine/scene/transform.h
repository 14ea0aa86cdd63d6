#pragma once
// Position, rotation and scale of a GameObject, local to its parent.
// Axes: +Y up, -Z forward, +X right (OpenGL's convention). Angles in degrees at the API.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        touch();
    }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s) {
        localScale_ = s;
        touch();
    }

    // Euler angles in degrees: x pitch, y yaw, z roll; applied roll, then pitch, then yaw.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void setPosition(glm::vec3 world);
    glm::quat rotation() const;
    void setRotation(glm::quat world);
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, -1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void translate(glm::vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(glm::vec3 localEulerDegrees);
    // Turns so that forward points at `target` (world space).
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    glm::vec3 transformPoint(glm::vec3 local) const { return glm::vec3(localToWorld() * glm::vec4(local, 1)); }
    glm::vec3 inverseTransformPoint(glm::vec3 world) const { return glm::vec3(worldToLocal() * glm::vec4(world, 1)); }

    static glm::quat fromEuler(glm::vec3 degrees);
    static glm::vec3 toEuler(glm::quat q);

    // Change stamps, for whoever keeps something worked out from a world pose (the physics world
    // does): every change of this transform's local pose, or of its parent, takes a new stamp from
    // one clock that only counts up. worldStamp() is the latest stamp on the way to the root, so
    // while it reads the same, position(), rotation() and lossyScale() give what they gave.
    uint64_t stamp() const { return stamp_; }
    uint64_t worldStamp() const;
    // Takes a new stamp (the object moved to another parent).
    void touch() { stamp_ = ++clock_; }

private:
    static inline uint64_t clock_ = 0;
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    uint64_t stamp_ = ++clock_;
    // localToWorld() as last worked out, and the world stamp it was worked out at (0: never).
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable uint64_t worldMatrixStamp_ = 0;
};

}  // namespace eng
