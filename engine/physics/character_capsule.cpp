/*
 * Tells the physics world, when there is one, that the capsule went on or off.
 */
#include "engine/physics/character_capsule.h"

#include "engine/physics/physics_world.h"

namespace eng {

void CharacterCapsule::onEnable() {
    if (auto* w = PhysicsWorld::find()) w->componentEnabled(*this);
}

void CharacterCapsule::onDisable() {
    if (auto* w = PhysicsWorld::find()) w->componentDisabled(*this);
}

}  // namespace eng
