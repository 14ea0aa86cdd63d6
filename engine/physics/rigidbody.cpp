/*
 * Property changes are stored here and marked with dirty flags, which the physics world applies
 * later, so setting a value several times between steps costs nothing extra. Settings and
 * velocities have separate flags. Enabling and disabling report to the world if one exists.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"

namespace eng {

void Rigidbody::setMass(float kg) {
    mass_ = kg;
    settingsDirty_ = true;
}
void Rigidbody::setDrag(float r) {
    drag_ = r;
    settingsDirty_ = true;
}
void Rigidbody::setAngularDrag(float r) {
    angularDrag_ = r;
    settingsDirty_ = true;
}
void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    settingsDirty_ = true;
}
void Rigidbody::setConstraints(unsigned flags) {
    constraints_ = flags;
    settingsDirty_ = true;
}

// Setting the current mode again leaves both flags alone, so kinematicChanged_ marks a real
// switch.
void Rigidbody::setKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    kinematicChanged_ = true;
    settingsDirty_ = true;
}

void Rigidbody::setVelocity(glm::vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
}
void Rigidbody::setAngularVelocity(glm::vec3 w) {
    angularVelocity_ = w;
    velocityDirty_ = true;
}

void Rigidbody::onEnable() {
    if (auto* w = PhysicsWorld::find()) w->componentEnabled(*this);
}

void Rigidbody::onDisable() {
    if (auto* w = PhysicsWorld::find()) w->componentDisabled(*this);
}

}  // namespace eng
