#pragma once
// CompanionAi: a figure that follows a target on the navigation mesh — running when far behind,
// walking when closer, standing idle when near. Between 10 and 15 metres it changes nothing and
// carries on as it was.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace eng {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace eng

class CompanionAi : public eng::Component {
    ENG_COMPONENT(CompanionAi)
public:
    static constexpr float kRunBeyond = 15.0f;
    static constexpr float kWalkBeyond = 5.0f;
    static constexpr float kWalkWithin = 10.0f;
    static constexpr float kRunSpeed = 15.0f;
    static constexpr float kWalkSpeed = 10.0f;

    eng::Ref<eng::NavMeshAgent> agent;   // taken from this object at start
    eng::Ref<eng::Animator> anim;        // taken from this object at start; "Run", "Walk", "Idle"
    eng::Ref<eng::Rigidbody> Companion;  // taken from this object at start
    eng::Ref<eng::GameObject> objectToChase;
    float Dis = 0.0f;

    void start() override;
    void update() override;
};
