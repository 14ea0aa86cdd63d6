#include "content/house_follower.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/game_object.h"

void HouseFollower::start() {
    agent_ = gameObject().getComponent<eng::NavMeshAgent>();
    anim_ = gameObject().getComponent<eng::Animator>();
    invokeRepeating("SetDestination", repathSeconds, repathSeconds);
}

void HouseFollower::SetDestination() {
    eng::NavMeshAgent* agent = agent_.get();
    eng::GameObject* t = target.get();
    if (!agent || !t || !t->activeInHierarchy()) return;
    agent->setDestination(t->transform().position());
}

void HouseFollower::update() {
    eng::Animator* anim = anim_.get();
    eng::NavMeshAgent* agent = agent_.get();
    if (!anim || !agent) return;
    const glm::vec3 v = agent->velocity();
    const float speed = glm::length(glm::vec2(v.x, v.z));
    const bool running = speed > runAbove;
    // One of the two each frame; the other is cleared so a stale one cannot fire later.
    anim->resetTrigger(running ? "walk" : "run");
    anim->setTrigger(running ? "run" : "walk");
    // Standing still, the walk slows to a menacing sway rather than marching on the spot.
    anim->speed = running ? 1.0f : std::max(0.25f, speed / runAbove);
}
