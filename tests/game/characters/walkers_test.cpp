// Companions, walkers and flying props, each on a bare object with an agent and an animator (no
// navigation mesh: the agent keeps the destination and speed it is given).
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/characters/character_animators.h"
#include "game/characters/companion_ai.h"
#include "game/characters/fly.h"
#include "game/characters/waypoint_ai.h"
#include "tests/support/game_world.h"

namespace {

// Drives a companion, a waypoint walker and a flying prop through engine frames and checks what
// each one leaves behind. The fixture builds a scene with a target and a walker, then looks both
// up once the scene is loaded. A walker test moves the target, runs one frame and reads the
// agent's speed and destination and the animator's state, so each step starts from what the step
// before it left. The prop needs no target and gets a bare world of its own for each case.
template <class Walker>
struct WalkerWorld : GameWorld {
    WalkerWorld() {
        scene("Walkers", [](eng::Scene& s) {
            auto& target = s.create("Target");
            auto& w = s.create("Walker");
            w.addComponent<eng::Rig>();
            w.addComponent<eng::Animator>(characters::companionAnimator());
            w.addComponent<eng::NavMeshAgent>().speed = 2.0f;
            w.addComponent<eng::Rigidbody>().setKinematic(true);
            // This target is the local one made in this recipe; the member of the same name stays
            // null until load has run.
            w.addComponent<Walker>().objectToChase = &target;
        });
        load("Walkers");
        target = engine.findIncludingInactive("Target");
        walker = engine.findIncludingInactive("Walker");
        agent = walker->getComponent<eng::NavMeshAgent>();
        anim = walker->getComponent<eng::Animator>();
        ai = walker->getComponent<Walker>();
    }
    // Puts the target `d` metres ahead and runs a frame.
    void targetAt(float d) {
        // The walker stays at the origin, so z = -d makes the distance exactly d, and a
        // destination sent this frame reads back as -d: targetAt(7) gives 7 and -7.
        target->transform().setPosition({0.0f, 0.0f, -d});
        frames(1);
    }
    eng::GameObject* target = nullptr;
    eng::GameObject* walker = nullptr;
    eng::NavMeshAgent* agent = nullptr;
    eng::Animator* anim = nullptr;
    Walker* ai = nullptr;
};

}  // namespace

TEST(CompanionAi, TakesItsPartsAndPicksTheGaitByDistance) {
    WalkerWorld<CompanionAi> w;
    w.frames(1);
    EXPECT_EQ(w.ai->agent.get(), w.agent);
    EXPECT_EQ(w.ai->anim.get(), w.anim);
    EXPECT_NE(w.ai->Companion.get(), nullptr);
    struct Case {
        float distance;
        const char* state;
        float speed;
        float destinationZ;  // where the agent was last sent
    };
    // The rows share one world and their order matters: 12 metres expects Run after the 20 row but
    // Walk after the 7 row, each with the destination that row left.
    const Case cases[] = {
        {20.0f, "Run", 15.0f, -20.0f},
        {12.0f, "Run", 15.0f, -20.0f},  // gap band: keeps running to the last destination
        {7.0f, "Walk", 10.0f, -7.0f},
        {12.0f, "Walk", 10.0f, -7.0f},  // gap band: keeps walking
        {10.0f, "Walk", 10.0f, -7.0f},  // exactly 10 is in the gap
        {15.0f, "Walk", 10.0f, -7.0f},  // exactly 15 too
        {5.0f, "Idle", 0.0f, -7.0f},    // exactly 5: idle, destination kept
        {15.5f, "Run", 15.0f, -15.5f},
    };
    for (const Case& c : cases) {
        w.targetAt(c.distance);
        EXPECT_FLOAT_EQ(w.ai->Dis, c.distance);
        EXPECT_EQ(w.anim->currentState(), c.state) << "at " << c.distance;
        EXPECT_FLOAT_EQ(w.agent->speed, c.speed) << "at " << c.distance;
        EXPECT_FLOAT_EQ(w.agent->destination().z, c.destinationZ) << "at " << c.distance;
    }
}

TEST(WaypointAI, WalksToItsTargetAndLeavesEverythingAloneWithinAMetre) {
    WalkerWorld<WaypointAI> w;
    w.targetAt(6.0f);
    EXPECT_EQ(w.anim->currentState(), "Walk");
    EXPECT_FLOAT_EQ(w.agent->speed, 3.0f);
    EXPECT_FLOAT_EQ(w.agent->destination().z, -6.0f);

    // Within a metre: no update, no idle.
    w.agent->speed = 7.0f;
    w.anim->setTrigger("Idle");
    w.anim->resetTrigger("Idle");
    // The walker's own speed is 3, so a 7 that survives shows nothing was written, and an update
    // would have moved the destination from -6 to -1 or -0.5. The 1.0 step shows the limit itself
    // counts as within.
    for (float d : {1.0f, 0.5f}) {
        w.targetAt(d);
        EXPECT_FLOAT_EQ(w.agent->speed, 7.0f) << d;
        EXPECT_FLOAT_EQ(w.agent->destination().z, -6.0f) << d;
        EXPECT_FALSE(w.anim->isTriggerSet("walk")) << d;
        EXPECT_EQ(w.anim->currentState(), "Walk") << d;
    }
}

TEST(Fly, MovesAlongItsBackwardAxisAtTheSameSpeedAtAnyFrameRateAndCrawlsWhenPaused) {
    struct Case {
        float hz;
        float timeScale;
        float metresInOneSecond;
    };
    for (Case c : {Case{60.0f, 1.0f, 24.0f}, Case{30.0f, 1.0f, 24.0f}, Case{144.0f, 1.0f, 24.0f},
                   Case{60.0f, 0.0001f, 0.0024f}}) {
        GameWorld w;
        w.scene("Sky", [](eng::Scene& s) {
            auto& prop = s.create("Prop");
            prop.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // its -Z is world -X
            prop.addComponent<fly>();
        });
        w.load("Sky");
        w.engine.time().timeScale = c.timeScale;
        // Runs hz frames of 1/hz seconds, one second in all: 60 frames of 0.4 m and 30 of 0.8 m
        // both come to 24 m.
        for (int i = 0; i < static_cast<int>(c.hz); ++i) w.engine.runFrame(1.0f / c.hz);
        const glm::vec3 p = w.engine.findIncludingInactive("Prop")->transform().position();
        EXPECT_NEAR(p.x, -c.metresInOneSecond, c.metresInOneSecond * 1e-3f) << c.hz << " Hz";
        // Travel along the world's Z instead of the prop's own would show up here.
        EXPECT_NEAR(p.z, 0.0f, 1e-3f) << c.hz << " Hz";
    }
}
