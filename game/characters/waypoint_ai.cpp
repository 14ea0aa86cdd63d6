/*
 * Sends the agent to the target's current position each frame while it is more than kArrived away,
 * so a moving target is followed.
 */
#include "game/characters/waypoint_ai.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"

void WaypointAI::start() {
    agent = gameObject().getComponent<eng::NavMeshAgent>();
    anim = gameObject().getComponent<eng::Animator>();
    Companion = gameObject().getComponent<eng::Rigidbody>();
}

void WaypointAI::update() {
    if (!objectToChase) return;
    const glm::vec3 target = objectToChase->transform().position();
    // The agent keeps its last destination and speed here; nothing tells it to stop.
    if (glm::distance(transform().position(), target) <= kArrived) return;
    if (anim) anim->setTrigger("walk");
    if (agent) {
        agent->setDestination(target);
        agent->speed = kWalkSpeed;
    }
}
