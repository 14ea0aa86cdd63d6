#pragma once
// FirstPersonController: walks the player's body and turns the view from the frame's input.
//
// Yaw turns the body (the object this component is on) about the world's up axis; pitch tilts
// the camera object (a child) about its local x axis, clamped to ±pitchLimit. Both are read
// back from the transforms every frame, so placing or rotating the player from outside (a spawn
// point) is simply where it goes on from.
//
// Movement goes through move(): when the engine has a physics world the body sweeps as its
// CharacterCapsule (one with default sizes is added on the first move if the object has none),
// sliding along walls, climbing steps and falling under gravity; without a physics world it
// slides over a flat floor at the height it stands. There is no jumping.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {

class GameObject;

class FirstPersonController : public Component {
    ENG_COMPONENT(FirstPersonController)
public:
    float walkSpeed = 5.0f;         // units per second while walking
    float runSpeed = 10.0f;         // units per second while running
    bool walking = true;            // true = walking; the game's run control sets it every frame
    float lookSensitivity = 1.0f;   // multiplies mouse, look pad and stick look (not scripted look)
    bool invertLook = false;        // mouse, look pad and stick: up looks down (not scripted look)
    float stickLookSpeed = 120.0f;  // degrees per second at full right-stick deflection
    float gravity = 20.0f;          // units per second², applied when a physics world carries the body
    float pitchLimit = 85.0f;       // degrees up and down
    // Switched off by the game during cutscenes.
    bool canMove = true;
    bool canLook = true;
    // The object that pitches (the player's camera). Unset: the first child, taken on awake.
    Ref<GameObject> cameraObject;

    void awake() override;
    void update() override;

    // Moves the body by a world-space displacement (units), through the physics world when the
    // engine has one, otherwise along the floor (the vertical part is dropped).
    void move(glm::vec3 delta);

    // Turns the view: positive yaw turns right, positive pitch looks up (degrees).
    void turn(float yawRightDegrees, float pitchUpDegrees);
    // Sets the view outright: yaw in the transform's convention (degrees about +Y, positive
    // turns left), pitch positive up. Pitch is clamped.
    void setView(float yawDegrees, float pitchDegrees);
    // Turns body and camera so that the camera looks at a world point.
    void lookAt(glm::vec3 worldPoint);
    // The current view, read from the transforms.
    float yaw() const;
    float pitch() const;
    // The speed movement uses now: runSpeed while not walking.
    float currentSpeed() const { return walking ? walkSpeed : runSpeed; }
    bool grounded() const { return grounded_; }

    // The controller that takes input: the first live, enabled one active in the hierarchy.
    static FirstPersonController* current();

private:
    float verticalSpeed_ = 0.0f;
    bool grounded_ = true;
};

}  // namespace eng
