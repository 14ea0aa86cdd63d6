#pragma once
// EnemyScript: a sausage monster. It walks its loop of waypoints, chases the player once the
// player is within sight, and catches the player within catching distance, which plays the catch
// cutscene (the player turned into a hot dog) and then fails the level. Shot by the player it
// dies at once. Distances are straight lines in metres, walls or not; speeds in metres a second.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"

namespace eng {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace eng

enum class EnemyStates { Patrolling = 0, Chasing = 1, Catch = 2, ThroughtHotDog = 3 };

class EnemyScript : public eng::Component {
    ENG_COMPONENT(EnemyScript)
public:
    // The variant that keeps its configured speed and catching distance.
    static constexpr const char* kLittleSausageName = "LittleSausage";
    // Hard mode catches at this distance whatever MinCatchingDis says.
    static constexpr float kHardModeCatchDistance = 6.0f;
    static constexpr float kWaypointReach = 0.6f;
    // The sinking of DieCheck, per 1/60 s of scaled game time.
    static constexpr float kSinkPerTick = 0.1f;
    // The child that holds the monster's model.
    static constexpr const char* kFigureName = "Root";

    eng::Ref<eng::GameObject> BloodParticle;           // template copied where the enemy dies
    float MinCatchingDis = 4.0f;                       // catching distance; 10 in normal mode once started
    float MaxCatchingDis = 20.0f;                      // sight distance
    eng::Ref<eng::NavMeshAgent> agent;                 // taken from this object at start
    eng::Ref<eng::Rigidbody> enemy;                    // taken from this object at start; frozen by a catch
    float decisionDelay = 1.0f;                        // seconds between chase destination updates
    eng::Ref<eng::GameObject> objectToChase;           // the player
    std::vector<eng::Ref<eng::GameObject>> waypoints;  // the patrol loop, in order
    int currentWaypoint = 0;
    eng::Ref<eng::Animator> anim;  // taken from this object at start
    eng::Ref<eng::GameObject> DummyPlayer;
    eng::Ref<eng::GameObject> DeadCam;
    eng::Ref<eng::GameObject> MagicParticle;
    eng::Ref<eng::GameObject> HotDog;
    bool check = false;     // set by the catch; no decisions after it
    bool DieCheck = false;  // sinks the enemy into the ground while set
    float Dis = 0.0f;       // distance to objectToChase this frame
    EnemyStates currentState = EnemyStates::Patrolling;

    // Steers towards the player while chasing; called by name every decisionDelay seconds.
    void SetDestination();
    // Shot: blood, the death sound, gone, and counted by the level (once; not while a catch plays).
    void OnDie();
    // The catch cutscene is over: the level is failed.
    void EndCutCam();
    void ClownDie();

    void start() override;
    void update() override;
    void onCollisionEnter(eng::GameObject& other) override;

    bool isLittleSausage() const;
    // The distance it catches at now: MinCatchingDis, or in hard mode at least kHardModeCatchDistance.
    float catchDistance() const;
    // Whether a catch of this enemy is what decides the level (false when it was refused because
    // the level's outcome was already decided).
    bool catchPlayed() const { return catchPlayed_; }

protected:
    void bindOperations() override;

private:
    void startCatch();
    void patrol();
    bool hardMode() const;
    eng::Routine WaitToEnd();
    eng::Routine WaitFormagic();
    eng::Routine Dead();
    eng::Routine clowndie();

    // The enemy whose catch cutscene plays now, if any: a second catch is refused meanwhile.
    static inline eng::Ref<EnemyScript> catching_;
    bool catchPlayed_ = false;
    bool dead_ = false;
};
