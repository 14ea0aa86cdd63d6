#pragma once
// WaypointAI: a walker that keeps walking to its target at 3 metres a second. Within a metre of
// it nothing more is asked of the agent or the animator.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace eng {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace eng

class WaypointAI : public eng::Component {
    ENG_COMPONENT(WaypointAI)
public:
    static constexpr float kArrived = 1.0f;
    static constexpr float kWalkSpeed = 3.0f;

    eng::Ref<eng::NavMeshAgent> agent;   // taken from this object at start
    eng::Ref<eng::Animator> anim;        // taken from this object at start; gets "walk"
    eng::Ref<eng::Rigidbody> Companion;  // taken from this object at start
    eng::Ref<eng::GameObject> objectToChase;

    void start() override;
    void update() override;
};
