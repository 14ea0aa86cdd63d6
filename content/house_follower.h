#pragma once
// HouseFollower: keeps a navigation agent walking after a target (the player) and shows it on
// the animator: "run" while it moves briskly, "walk" when it slows or stands. The destination is
// refreshed by a repeating call rather than every frame, as the level's enemies do it, so the
// agent re-plans a few times a second. The level's own enemy behaviour takes over from this.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Animator;
class GameObject;
class NavMeshAgent;
}  // namespace eng

class HouseFollower : public eng::Component {
    ENG_COMPONENT(HouseFollower)
public:
    eng::Ref<eng::GameObject> target;
    float repathSeconds = 0.3f;  // period of the repeating "SetDestination"
    float runAbove = 1.2f;       // units per second above which the animator is told to run

    // Walks to where the target stands now.
    void SetDestination();

    void start() override;
    void update() override;

protected:
    void bindOperations() override { bind("SetDestination", &HouseFollower::SetDestination); }

private:
    eng::Ref<eng::NavMeshAgent> agent_;
    eng::Ref<eng::Animator> anim_;
};
