/*
 * Measures the straight-line distance to objectToChase each frame and turns it into an animator
 * trigger plus a destination and speed for the agent. The agent and animator are fetched in
 * start(), and each is optional: without one, the other is still driven.
 */
#include "game/characters/companion_ai.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"

void CompanionAi::start() {
    agent = gameObject().getComponent<eng::NavMeshAgent>();
    anim = gameObject().getComponent<eng::Animator>();
    Companion = gameObject().getComponent<eng::Rigidbody>();
}

void CompanionAi::update() {
    if (!objectToChase) return;
    const glm::vec3 target = objectToChase->transform().position();
    Dis = glm::distance(transform().position(), target);
    if (Dis > kRunBeyond) {
        if (anim) anim->setTrigger("Run");
        if (agent) {
            agent->setDestination(target);
            agent->speed = kRunSpeed;
        }
    } else if (Dis > kWalkBeyond && Dis < kWalkWithin) {
        if (anim) anim->setTrigger("Walk");
        if (agent) {
            agent->setDestination(target);
            agent->speed = kWalkSpeed;
        }
    } else if (Dis <= kWalkBeyond) {
        // The destination stays set; zero speed is what holds the figure, so the walk and run
        // branches must set the speed again.
        if (anim) anim->setTrigger("Idle");
        if (agent) agent->speed = 0.0f;
    }
}
