/*
 * Turns each frame's input into view and movement. update() handles look before movement, so a
 * step already follows the new heading. Angles are not stored: turn() reads them from the
 * transforms, adds the change and writes them back through setView(), which clamps the pitch. The
 * vertical speed does carry over between frames, building up in update() until move() clears it.
 */
#include "engine/controls/first_person_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/input_system.h"
#include "engine/physics/character_capsule.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"

namespace eng {

void FirstPersonController::awake() {
    if (!cameraObject) cameraObject.reset(gameObject().child(0));
}

void FirstPersonController::update() {
    InputSystem* in = InputSystem::find();
    const float dt = time().deltaTime;
    if (in && canLook) {
        // lookDegrees() is already an amount, while the stick gives a rate and needs dt: full
        // deflection at 120 degrees per second over 0.02 s turns 2.4 degrees.
        const glm::vec2 player = (in->lookDegrees() + in->lookStick() * (stickLookSpeed * dt)) * lookSensitivity;
        const glm::vec2 look = glm::vec2(player.x, invertLook ? -player.y : player.y) + in->injectedLook();
        if (look != glm::vec2(0.0f)) turn(look.x, look.y);
    }
    glm::vec3 delta(0.0f);
    if (in && canMove) {
        const glm::vec2 m = in->moveInput();
        const float y = glm::radians(yaw());
        // Both directions come from yaw alone, so looking up or down does not slow the walk. Yaw 0
        // faces -Z with right at +X; yaw 90 faces -X with right at -Z.
        const glm::vec3 forward(-std::sin(y), 0.0f, -std::cos(y));
        const glm::vec3 right(std::cos(y), 0.0f, -std::sin(y));
        delta = (right * m.x + forward * m.y) * (currentSpeed() * dt);
    }
    // Gravity runs even when canMove is off, so the body still falls. With gravity 20 and dt 0.02,
    // a body starting from rest gets -0.4 units per second and is pushed down 0.008, which keeps
    // it in touch with the floor.
    if (PhysicsWorld::find()) {
        verticalSpeed_ -= gravity * dt;
        delta.y = verticalSpeed_ * dt;
    }
    move(delta);
}

void FirstPersonController::move(glm::vec3 delta) {
    if (PhysicsWorld* physics = PhysicsWorld::find()) {
        CharacterCapsule* capsule = gameObject().getComponent<CharacterCapsule>();
        if (!capsule) capsule = &gameObject().addComponent<CharacterCapsule>();
        const CharacterMoveResult r = physics->moveCharacter(*capsule, delta, time().deltaTime);
        grounded_ = r.grounded;
        // Standing (or bumping a ceiling) ends the fall (or the rise).
        if ((r.grounded && verticalSpeed_ < 0.0f) || (r.hitAbove && verticalSpeed_ > 0.0f)) verticalSpeed_ = 0.0f;
        return;
    }
    // Flat floor: the body keeps the height it stands at.
    grounded_ = true;
    verticalSpeed_ = 0.0f;
    delta.y = 0.0f;
    if (delta != glm::vec3(0.0f)) transform().translate(delta);
}

float FirstPersonController::yaw() const {
    const glm::vec3 f = transform().forward();
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) {
        // Facing straight up or down: the body's up vector still tells the heading.
        const glm::vec3 u = transform().up();
        // At heading 0 the up vector points to +Z when facing up and to -Z when facing down; the
        // sign is picked so that both give 0.
        return glm::degrees(std::atan2(f.y > 0 ? u.x : -u.x, f.y > 0 ? u.z : -u.z));
    }
    return glm::degrees(std::atan2(-f.x, -f.z));
}

float FirstPersonController::pitch() const {
    GameObject* cam = cameraObject.get();
    if (!cam) return 0.0f;
    const glm::vec3 f = cam->transform().localRotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    // Rounding can leave f.y slightly outside -1..1, where asin would return NaN.
    return glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
}

void FirstPersonController::setView(float yawDegrees, float pitchDegrees) {
    // This replaces the body's whole rotation, so any tilt it had is lost.
    transform().setRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
    if (GameObject* cam = cameraObject.get()) {
        const float p = std::clamp(pitchDegrees, -pitchLimit, pitchLimit);
        cam->transform().setLocalRotation(glm::angleAxis(glm::radians(p), glm::vec3(1.0f, 0.0f, 0.0f)));
    }
}

void FirstPersonController::turn(float yawRightDegrees, float pitchUpDegrees) {
    // Yaw grows to the left, so a right turn is subtracted: from 10, turning right by 30 gives
    // -20.
    setView(yaw() - yawRightDegrees, pitch() + pitchUpDegrees);
}

void FirstPersonController::lookAt(glm::vec3 worldPoint) {
    GameObject* cam = cameraObject.get();
    const glm::vec3 eye = cam ? cam->transform().position() : transform().position();
    const glm::vec3 d = worldPoint - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-6f && std::abs(d.y) < 1e-6f) return;  // already there: no direction to face
    // A point straight above or below gives no heading, so the current one is kept and the pitch
    // of ±90 is clamped by setView().
    const float yawDeg = flat < 1e-6f ? yaw() : glm::degrees(std::atan2(-d.x, -d.z));
    setView(yawDeg, glm::degrees(std::atan2(d.y, flat)));
}

FirstPersonController* FirstPersonController::current() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    for (FirstPersonController* c : e->findObjectsOfType<FirstPersonController>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace eng
