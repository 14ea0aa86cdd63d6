// A sausage monster's decisions on a bare field: the distance bands in both modes for the regular
// monster and the little one, the patrol loop, the decision period and the sinking. The player is
// a plain object moved by hand; no navigation mesh, so the agent keeps what it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/characters/character_animators.h"
#include "game/characters/enemy_script.h"
#include "tests/game/characters/characters_fixture.h"
#include "tests/support/core_world.h"

namespace {

// The field gives this speed to either kind of monster before it starts. It differs from the 1, 4,
// 5 and 8 expected of the regular monster, so a speed that was or wasn't overwritten at the start
// shows in the result.
constexpr float kLittleSpeed = 2.5f;

// Two scenes are loaded in turn: Boot brings up the persistent managers, then Field holds the
// player, a three-point route and one monster. The constructor returns with the monster started
// and the player out of its sight, so a test only has to move the player and run frames.
struct FieldWorld : CharacterWorld {
    FieldWorld(int mode, const std::string& enemyName, int frameHz = 60) {
        scene("Boot", [this](eng::Scene& s) { addPersistentCore(s, sink); });
        load("Boot");
        frames(1);
        // The Boot scene has to be loaded by now, because the manager is dereferenced here. The
        // mode has to be set before the monster starts, since its start picks speed and catching
        // distance by mode: 1 and 10 in mode 0, 5 and 4 in mode 1 for the regular one.
        GameManager::instance->ModeSelected = mode;
        scene("Field", [enemyName](eng::Scene& s) {
            s.create("Player").setTag("Player");
            auto& route = s.create("Route");
            // The legs are 30 m long, far more than the 0.6 m at which a waypoint counts as
            // reached, so a monster put at one waypoint is never near another.
            for (glm::vec3 p : {glm::vec3(30, 0, 0), glm::vec3(30, 0, -30), glm::vec3(0, 0, -30)})
                s.create("WP", &route).transform().setPosition(p);
            auto& m = s.create(enemyName);
            m.setTag("Enemy");
            m.addComponent<eng::Rig>();
            m.addComponent<eng::Animator>(characters::monsterAnimator());
            m.addComponent<eng::NavMeshAgent>().speed = kLittleSpeed;
            // The field has no floor, and a kinematic body is not pulled down by gravity.
            m.addComponent<eng::Rigidbody>().setKinematic(true);
            auto& e = m.addComponent<EnemyScript>();
            // The target and the waypoints are filled in before the first frame, so the monster's
            // start already finds them and can set off along the route.
            e.objectToChase = s.root("Player");
            for (const auto& wp : route.children()) e.waypoints.emplace_back(wp.get());
        });
        load("Field");
        player = engine.findIncludingInactive("Player");
        enemy = engine.findIncludingInactive(enemyName)->getComponent<EnemyScript>();
        agent = enemy->gameObject().getComponent<eng::NavMeshAgent>();
        anim = enemy->gameObject().getComponent<eng::Animator>();
        // Neither object was given a position, so they have to be drawn apart before the first
        // frame; 50 m is well past the 20 m sight. This needs `enemy`, so it comes after the
        // lookups.
        playerAt(50.0f);
        // The frame rate passed in shapes only this starting frame. A test that needs its own rate
        // afterwards has to call runFrame with its own step, as the sinking test does.
        const float step = 1.0f / frameHz;
        engine.runFrame(step);  // the monster starts
    }
    // Puts the player `d` metres from the monster (along +Z) and runs a frame.
    void playerAt(float d) { player->transform().setPosition(enemy->transform().position() + glm::vec3(0, 0, d)); }
    // The distance is measured from where the monster stands now, so whatever it walked in earlier
    // frames doesn't add up over a list of distances.
    void stepAt(float d) {
        playerAt(d);
        frames(1);
    }
    // Counts whole lines that match, so a catch repeated on a later frame would give 2 and fail a
    // case that expects 1.
    int catches() const {
        int n = 0;
        for (const auto& l : eng::Log::lines()) n += l == "Pakra Gaya";
        return n;
    }

    RecordingSink sink;
    eng::GameObject* player = nullptr;
    EnemyScript* enemy = nullptr;
    eng::NavMeshAgent* agent = nullptr;
    eng::Animator* anim = nullptr;
};

// Lets a failed comparison print the state's word instead of a bare number.
const char* stateName(EnemyStates s) {
    switch (s) {
        case EnemyStates::Patrolling:
            return "Patrolling";
        case EnemyStates::Chasing:
            return "Chasing";
        case EnemyStates::Catch:
            return "Catch";
        case EnemyStates::ThroughtHotDog:
            return "ThroughtHotDog";
    }
    // Reached only by a value outside the four enumerators. Leaving out a default case lets
    // compilers that check switches warn when a new state isn't handled.
    return "?";
}

}  // namespace

TEST(EnemyScript, StartTakesItsPartsAndSetsTheModesNumbers) {
    struct Case {
        int mode;
        const char* name;
        float speed, minCatching;
    };
    for (Case c : {Case{0, "Sausage1", 1.0f, 10.0f}, Case{1, "Sausage1", 5.0f, 4.0f},
                   Case{0, "LittleSausage", kLittleSpeed, 4.0f}, Case{1, "LittleSausage", kLittleSpeed, 4.0f}}) {
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
        FieldWorld w(c.mode, c.name);
        EXPECT_EQ(w.enemy->agent.get(), w.agent);
        EXPECT_EQ(w.enemy->anim.get(), w.anim);
        EXPECT_NE(w.enemy->enemy.get(), nullptr);
        EXPECT_FLOAT_EQ(w.agent->speed, c.speed);
        EXPECT_FLOAT_EQ(w.enemy->MinCatchingDis, c.minCatching);
        EXPECT_FLOAT_EQ(w.agent->destination().x, 30.0f) << "off to its first waypoint";
    }
}

// Each case gets a world of its own, because a catch is final and would spoil the cases after it.
// The distances are played one frame each, and the state, flag, speed, motion and log are read
// only at the end, so a list such as 15, 25 tests what is left over from the chase.
TEST(EnemyScript, DistanceBandsInBothModesForBothKinds) {
    struct Case {
        int mode;
        const char* name;
        std::vector<float> distances;  // one frame at each, in order
        EnemyStates state;
        // Kept apart from the state because the two can disagree: in hard mode at 6 m the catch
        // happens, yet 6 is beyond the catching distance of 4, so the state ends as Chasing.
        bool caught;
        float speed;
        const char* motion;
    };
    const Case cases[] = {
        // Normal mode: sight 20, catch at 10; patrol 1, chase 4.
        {0, "Sausage1", {25}, EnemyStates::Patrolling, false, 1, "Walk"},
        {0, "Sausage1", {20}, EnemyStates::Patrolling, false, 1, "Walk"},
        {0, "Sausage1", {15, 20}, EnemyStates::Chasing, false, 4, "Run"},  // exactly 20 changes nothing
        {0, "Sausage1", {10.01f}, EnemyStates::Chasing, false, 4, "Run"},
        {0, "Sausage1", {10}, EnemyStates::Catch, true, 1, "Catch"},
        {0, "Sausage1", {15, 25}, EnemyStates::Patrolling, false, 4, "Walk"},  // keeps its chase speed
        {0, "Sausage1", {10, 25, 15}, EnemyStates::Catch, true, 1, "Catch"},   // no decisions after a catch
        // The little one keeps its speed and catches at its own distance (4).
        {0, "LittleSausage", {10}, EnemyStates::Chasing, false, kLittleSpeed, "Run"},
        {0, "LittleSausage", {4.01f}, EnemyStates::Chasing, false, kLittleSpeed, "Run"},
        {0, "LittleSausage", {4}, EnemyStates::Catch, true, kLittleSpeed, "Catch"},
        // Hard mode: catch at 6 whatever the catching distance says; patrol 5, chase 8.
        {1, "Sausage1", {25}, EnemyStates::Patrolling, false, 5, "Walk"},
        {1, "Sausage1", {6.01f}, EnemyStates::Chasing, false, 8, "Run"},
        {1, "Sausage1", {6}, EnemyStates::Chasing, true, 8, "Catch"},  // caught, then put in the chase band
        {1, "Sausage1", {4}, EnemyStates::Catch, true, 5, "Catch"},
        {1, "Sausage1", {15, 25}, EnemyStates::Patrolling, false, 8, "Walk"},
        {1, "LittleSausage", {6}, EnemyStates::Chasing, true, kLittleSpeed, "Catch"},
        {1, "LittleSausage", {4}, EnemyStates::Catch, true, kLittleSpeed, "Catch"},
    };
    for (const Case& c : cases) {
        std::string trace = std::string(c.name) + " mode " + std::to_string(c.mode) + " at";
        for (float d : c.distances) trace += " " + std::to_string(d);
        SCOPED_TRACE(trace);
        FieldWorld w(c.mode, c.name);
        for (float d : c.distances) w.stepAt(d);
        w.frames(1);  // the animator takes the last trigger
        EXPECT_STREQ(stateName(w.enemy->currentState), stateName(c.state));
        EXPECT_EQ(w.enemy->check, c.caught);
        EXPECT_FLOAT_EQ(w.agent->speed, c.speed);
        EXPECT_EQ(w.anim->currentState(), c.motion);
        EXPECT_EQ(w.catches(), c.caught ? 1 : 0);
    }
}

TEST(EnemyScript, PatrolReachesEachWaypointWithinPointSixAndWrapsToTheFirst) {
    FieldWorld w(0, "Sausage1");
    eng::Transform& m = w.enemy->transform();
    const auto wp = [&](int i) { return w.enemy->waypoints[i]->transform().position(); };
    struct Step {
        glm::vec3 at;
        // The waypoint expected after the frame. The steps share one monster, so each starts from
        // the index the one before left: 0.61 m keeps 0, then 0.59 m moves it to 1.
        int index;
    };
    const Step steps[] = {
        {wp(0) + glm::vec3(0.61f, 0, 0), 0},  // not yet
        {wp(0) + glm::vec3(0, 0, 0.59f), 1},
        {wp(1) + glm::vec3(0, 0.6f, 0), 2},  // exactly 0.6 counts
        {wp(2) + glm::vec3(0, 0, 0.3f), 0},  // the last one wraps to the first
    };
    for (const Step& s : steps) {
        // The monster moves first, since the player is then placed 50 m from its new position. In
        // the other order the player could end up within sight and break off the patrol.
        m.setPosition(s.at);
        w.playerAt(50.0f);
        w.frames(1);
        EXPECT_EQ(w.enemy->currentWaypoint, s.index);
        EXPECT_EQ(w.agent->destination(), wp(s.index)) << "walks on to the waypoint it is after";
    }
    EXPECT_EQ(w.countLog("0"), 1) << "the wrap is logged";
}

TEST(EnemyScript, ChaseDestinationFollowsThePlayerOnlyAtTheDecisionPeriod) {
    FieldWorld w(0, "Sausage1");  // started at 1/60 s; decisions at 0.3 s, then every 1 s
    w.stepAt(15.0f);
    const glm::vec3 first = w.player->transform().position();
    EXPECT_NE(w.agent->destination(), first) << "no decision yet";
    const auto runTo = [&](double t) {
        // The small margin absorbs rounding in the summed frame times, which could otherwise cost
        // one frame too many and carry a check past a decision.
        while (w.engine.time().time + 1e-6 < t) {
            // The distance swings between 14.9 and 15.1 m, inside the normal mode's chase band of
            // 10 to 20, so the state holds while the player keeps moving and a new decision gives
            // a new destination.
            w.playerAt(15.0f + 0.1f * std::sin(static_cast<float>(w.engine.time().time) * 7.0f));
            w.frames(1);
        }
    };
    runTo(0.33);
    const glm::vec3 decided = w.agent->destination();
    EXPECT_LT(glm::distance(decided, first), 0.2f);
    runTo(1.29);
    EXPECT_EQ(w.agent->destination(), decided) << "kept until the next decision";
    runTo(1.33);
    EXPECT_NE(w.agent->destination(), decided);
}

// One second is played as `hz` frames of 1/hz each. A fixed drop per frame, say 0.1 m, would pass
// at 60 Hz but give 3 m at 30 and 12 m at 120. The last case slows the game's clock, so the
// sinking has to follow scaled time.
TEST(EnemyScript, DieCheckSinksBySixMetresASecondOfGameTimeAtAnyFrameRate) {
    struct Case {
        int hz;
        float timeScale;
        float sunk;
    };
    for (Case c : {Case{60, 1.0f, 6.0f}, Case{30, 1.0f, 6.0f}, Case{120, 1.0f, 6.0f}, Case{60, 0.0001f, 0.0006f}}) {
        SCOPED_TRACE(c.hz);
        FieldWorld w(0, "Sausage1", c.hz);
        const float before = w.agent->baseOffset;
        w.enemy->DieCheck = true;
        w.engine.time().timeScale = c.timeScale;
        for (int i = 0; i < c.hz; ++i) w.engine.runFrame(1.0f / c.hz);
        // The tolerance is a thousandth of the expected depth, so the slowed case, which sinks
        // only 0.0006 m, is held as tightly as the 6 m ones.
        EXPECT_NEAR(before - w.agent->baseOffset, c.sunk, c.sunk * 1e-3f);
    }
}
