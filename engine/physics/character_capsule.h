#pragma once
// CharacterCapsule: the upright capsule a walking character (the player) collides with.
// It is moved only through PhysicsWorld::moveCharacter (see character_motor.h), never by the
// simulation; it blocks dynamic bodies, takes part in collision events and enters trigger
// volumes like any body. Sizes in world units; the capsule's centre is the object's position
// plus `center`.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng {

class CharacterCapsule : public Component {
    ENG_COMPONENT(CharacterCapsule)
public:
    float radius = 0.4f;
    float height = 1.8f;  // end to end, caps included
    glm::vec3 center{0.0f, 0.9f, 0.0f};
    float stepOffset = 0.3f;   // tallest step climbed without jumping
    float slopeLimit = 45.0f;  // steepest walkable slope, degrees
    float skinWidth = 0.01f;   // gap kept from surfaces so sweeps do not start touching

    // From the last move.
    bool isGrounded() const { return grounded_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class CharacterMotor;
    bool grounded_ = false;
};

}  // namespace eng
