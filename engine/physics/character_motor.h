#pragma once
// Moving a character capsule through the world: what a first-person controller calls every
// frame with the distance it wants to cover (walking plus its own gravity).
//
//   auto* physics = eng::engine().subsystem<eng::PhysicsWorld>();
//   eng::CharacterMoveResult r = physics->moveCharacter(capsule, velocity * dt, dt);
//   if (r.grounded) verticalSpeed = 0;
//
// The move is swept, never teleported through geometry: it stops at walls and slides along
// them, climbs steps up to CharacterCapsule::stepOffset, walks up slopes up to slopeLimit and
// keeps to the ground going down them. The object's transform is moved to the result.
#include <glm/glm.hpp>

namespace eng {

class CharacterCapsule;
class PhysicsWorld;

struct CharacterMoveResult {
    glm::vec3 position{0.0f};  // the object's new world position
    bool grounded = false;     // standing on walkable ground after the move
    bool hitSides = false;     // a wall or a too-steep slope stopped part of the move
    bool hitAbove = false;     // a ceiling stopped an upward move
};

// The sweep-and-slide algorithm behind PhysicsWorld::moveCharacter.
class CharacterMotor {
public:
    explicit CharacterMotor(PhysicsWorld& world) : world_(world) {}
    CharacterMoveResult move(CharacterCapsule& capsule, glm::vec3 desiredDelta, float dt);

private:
    PhysicsWorld& world_;
};

}  // namespace eng
