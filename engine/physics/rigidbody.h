#pragma once
// Rigidbody: makes the colliders of its object move as one body. Dynamic bodies are moved by the
// simulation and write their pose back to the transform after each fixed step; kinematic ones
// follow their transform and push dynamic bodies out of the way. Velocities in units per second,
// angular velocity in radians per second (world space). Settings take effect at the next step.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng {

enum RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
    ENG_COMPONENT(Rigidbody)
public:
    float mass() const { return mass_; }
    void setMass(float kg);
    // Exponential slow-down rates per second (0: none).
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned flags);

    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(glm::vec3 w);
    // An instantaneous change of velocity (units per second) on a dynamic body.
    void addVelocity(glm::vec3 dv) { setVelocity(velocity_ + dv); }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    unsigned constraints_ = None;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    // Set by the setters, cleared by the world once applied.
    bool settingsDirty_ = true;
    bool velocityDirty_ = false;
    bool kinematicChanged_ = false;
};

}  // namespace eng
