#pragma once
// PhysicsWorld: the simulation service. The engine calls fixedStep once per fixed step
// (Time::fixedDeltaTime); trigger and collision events found in a step are delivered after it
// (afterFixedStep), to every component of both objects:
//   onTriggerEnter / onTriggerStay (once per step while inside) / onTriggerExit, and
//   onCollisionEnter when two solid colliders start touching (one of them a dynamic body, or a
//   character capsule meeting a rigid body).
// Leaving is also reported when a collider inside a volume (or the volume) is deactivated,
// disabled or destroyed; that exit is delivered at once, while both objects still exist.
// Trigger events need one side to move: a rigid body, a character capsule, or a volume on one.
//
// Transforms sync both ways: static colliders, kinematic bodies and capsules are read from their
// transforms before each step (and before queries in a frame); dynamic bodies write their pose
// back after each step. Moving a dynamic body's transform by hand teleports it.
//
// Added by the app (and by tests) with engine.addSubsystem<PhysicsWorld>().
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/character_motor.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/subsystem.h"

namespace eng {

class Collider;
class Component;
class GameObject;

class PhysicsWorld : public Subsystem {
public:
    // Every layer but "Ignore Raycast" (2).
    static constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);
    static constexpr unsigned kAllLayers = ~0u;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const char* name() const override { return "Physics"; }
    // The current engine's physics world, or nullptr when it has none.
    static PhysicsWorld* find();

    void fixedStep(float dt) override;
    void afterFixedStep() override;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 unitsPerSecondSquared);

    // Layers 0..31. Ignored pairs neither collide nor raise events.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layersCollide(int layerA, int layerB) const;

    // The nearest collider along the ray within maxDistance whose object's layer is in
    // layerMask. Colliders the ray starts inside are not hit; trigger volumes only on request.
    bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 unsigned layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    // Whether the segment from `from` to `to` meets no solid collider (triggers never count) but
    // those of objects `passes` lets through, such as the thing looked at and the one looking:
    // the line goes on past them.
    bool lineClear(glm::vec3 from, glm::vec3 to, const std::function<bool(const GameObject&)>& passes,
                   unsigned layerMask = kAllLayers);
    // Objects with a collider (or capsule) touching the sphere, each once.
    std::vector<GameObject*> overlapSphere(glm::vec3 center, float radius, unsigned layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Ignore);

    // Moves a character capsule (see character_motor.h) and its object's transform.
    CharacterMoveResult moveCharacter(CharacterCapsule& capsule, glm::vec3 desiredDelta, float dt);

    // Whether a collider or capsule of `other` is inside a trigger volume of `volume`, as of the
    // last step.
    bool isInsideTrigger(const GameObject& volume, const GameObject& other) const;
    // Whether the object has a trigger volume in the world.
    bool hasTrigger(const GameObject& object);

    // Brings the simulation up to date with every transform now (queries do this once a frame).
    void syncTransforms();

    // --- used by Collider, Rigidbody and CharacterCapsule ---
    void componentEnabled(Component& c);
    void componentDisabled(Component& c);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    CharacterMotor motor_;
};

}  // namespace eng
