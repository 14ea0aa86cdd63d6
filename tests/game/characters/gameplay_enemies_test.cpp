// The monsters in the shipped "GamePlay" scene: a catch plays its cutscene and fails the level
// about four seconds later, pausing stretches it, a level has one outcome however many monsters
// catch, a shot monster dies once, and red edges warn of a chase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/house/house_layout.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/characters/chase_alert.h"
#include "game/characters/fallen_monster.h"
#include "game/characters/monster_voice.h"
#include "game/core/sound_manager.h"
#include "tests/game/characters/gameplay_fixture.h"

namespace {

// The path counts levels from 1 while `play` takes an index from 0, so play(1) goes with
// "Level02". The level table gives this level just one monster, so no other can interfere with
// these tests.
constexpr const char* kLevel2Monster = "Enemies/Level02/Sausage1";

// Leaves out the height, so distances are measured along the floor.
glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

}  // namespace

TEST(GamePlayEnemies, ACatchTurnsThePlayerIntoAHotDogAndFailsTheLevelAboutFourSecondsLater) {
    GamePlayWorld w;
    w.play(1);
    EnemyScript& e = w.enemy(kLevel2Monster);
    ASSERT_TRUE(e.gameObject().activeInHierarchy());
    // Inside the 10 m at which a regular monster catches in normal mode. The distance is tested
    // frame by frame, so the single frame that follows is enough.
    w.enemyBeforePlayer(e, 7.0f);
    w.frames(1);
    ASSERT_TRUE(e.check);
    const double caughtAt = w.engine.time().time;
    EXPECT_FALSE(w.player().activeSelf());
    EXPECT_FALSE(GamePlayHandler::instance->PlayerCamera->activeSelf());
    EXPECT_FALSE(GamePlayHandler::instance->controlsCanvas()->enabled());
    EXPECT_TRUE(e.DeadCam->activeInHierarchy());
    EXPECT_TRUE(e.DummyPlayer->activeInHierarchy());
    EXPECT_EQ(e.gameObject().getComponent<eng::Rigidbody>()->constraints(), eng::FreezeAll);
    EXPECT_FALSE(UIManager::instance->hudCanvas()->enabled()) << "no HUD buttons over the cutscene";
    EXPECT_EQ(w.effectCount("EvilLaugh"), 1);
    // Once it has caught, the monster must outlive a hit: the cutscene runs on it, and losing it
    // would leave the player hidden with no end to the level. So neither its object may go nor a
    // death sound play.
    e.OnDie();  // a shot that was on its way
    w.frames(1);
    EXPECT_NE(w.object(kLevel2Monster), nullptr) << "the catch plays on to its end";
    EXPECT_EQ(w.effectCount("death"), 0);

    // Times are given in seconds since the catch and follow the game's clock. The pairs 1.95 and
    // 2.1, then 3.95 and a little over 4, stand close on either side of the two cutscene steps, so
    // a shift of a few frames too many is noticed.
    const auto runTo = [&](double t) {
        while (w.engine.time().time + 1e-6 < caughtAt + t) w.frames(1);
    };
    runTo(1.95);
    EXPECT_FALSE(e.HotDog->activeSelf());
    runTo(2.1);
    EXPECT_TRUE(e.HotDog->activeInHierarchy());
    EXPECT_TRUE(e.MagicParticle->activeInHierarchy());
    EXPECT_FALSE(e.DummyPlayer->activeSelf());
    EXPECT_EQ(w.effectCount("MagicSound"), 1);
    runTo(3.95);
    EXPECT_FALSE(w.active("Panels/LevelFailed")) << "not before about 4 s";
    // The failed panel stops the game's clock when it opens: from here on, frames of real time.
    w.seconds(0.2);
    EXPECT_TRUE(w.active("Panels/LevelFailed"));
    EXPECT_EQ(UIManager::instance->outcomeName(), "fail");
}

TEST(GamePlayEnemies, AMonsterRunningInHaltsWhereItCatchesAndKeepsFacingTheFigure) {
    // At a slow device's frame rate a monster that ran in would overshoot the spot where it
    // caught, turn back and swing the cutscene camera (its child) off the figure.
    GamePlayWorld w;
    w.play(1);
    EnemyScript& e = w.enemy(kLevel2Monster);
    // A negative distance puts the monster behind the player. At 13 m it is within the 20 m sight
    // but short of the 10 m catch, so it has to run the last 3 m or so.
    w.enemyBeforePlayer(e, -13.0f);  // in sight on the lawn behind the player: it runs in
    constexpr float kSlowFrame = 1.0f / 15.0f;
    float lastStep = 0.0f;  // metres moved in the last frame before the catch
    // At 15 frames a second 150 frames are 10 s, a limit that keeps a monster which never arrives
    // from hanging the test; the assertion after the loop then reports it.
    for (int i = 0; i < 150 && !e.check; ++i) {
        const glm::vec3 before = e.transform().position();
        w.engine.runFrame(kSlowFrame);
        // The frame of the catch is left out, because the monster halts in it and its step would
        // say nothing about the speed it came in with.
        if (!e.check) lastStep = glm::distance(before, e.transform().position());
    }
    ASSERT_TRUE(e.check);
    // The bar is 2 m/s, or 0.133 m a frame. A patrol at 1 m/s moves only 0.067 m and fails it,
    // while a chase at 4 m/s moves about 0.267 m, so this proves the catch really came at a run.
    ASSERT_GT(lastStep, 2.0f * kSlowFrame) << "caught on the run";
    const glm::vec3 at = e.transform().position();
    const glm::quat facing = e.transform().rotation();
    // 32 frames of 1/15 s make about 2.13 s, just past the moment the hot dog appears, so the
    // whole time the figure is in view is covered.
    for (int i = 0; i < 32; ++i) w.engine.runFrame(kSlowFrame);
    ASSERT_TRUE(e.HotDog->activeInHierarchy());
    EXPECT_LT(glm::distance(e.transform().position(), at), 0.1f);
    const float turned =
        glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(facing, e.transform().rotation())))));
    // The angle between two rotations is twice the arc cosine of their dot product. The absolute
    // value treats a quaternion and its negative as one, and the cap at 1 keeps rounding from
    // pushing acos into NaN. A dot of 0.99985 is about 2 degrees.
    EXPECT_LT(turned, 2.0f);
}

// Adds up the play time on either side of a pause: 1.0 s before and 1.2 s after make 2.2 s, enough
// for the hot dog but not for the failure; 2.0 s more make 4.2 s and the panel is due. If the ten
// paused seconds counted, both would have come during the pause.
TEST(GamePlayEnemies, PausingDuringTheCatchStretchesIt) {
    GamePlayWorld w;
    w.play(1);
    EnemyScript& e = w.enemy(kLevel2Monster);
    w.enemyBeforePlayer(e, 7.0f);
    w.frames(1);
    ASSERT_TRUE(e.check);
    w.seconds(1.0);
    GameManager::instance->isGamePaused(true);
    w.seconds(10.0);  // real time
    EXPECT_FALSE(e.HotDog->activeSelf());
    EXPECT_FALSE(w.active("Panels/LevelFailed"));
    GameManager::instance->isGamePaused(false);
    w.seconds(1.2);
    EXPECT_TRUE(e.HotDog->activeInHierarchy());
    EXPECT_FALSE(w.active("Panels/LevelFailed"));
    w.seconds(2.0);
    EXPECT_TRUE(w.active("Panels/LevelFailed"));
}

TEST(GamePlayEnemies, ALevelHasOneOutcomeHoweverManyMonstersCatch) {
    {
        SCOPED_TRACE("two monsters catch in the same frame");
        GamePlayWorld w;
        w.play(4);
        EnemyScript& a = w.enemy("Enemies/Level05/Sausage1");
        EnemyScript& b = w.enemy("Enemies/Level05/Sausage2");
        // One stands 6 m ahead and the other 6 m behind, both inside the catching distance, so the
        // frame below has two catches to settle.
        w.enemyBeforePlayer(a, 6.0f);
        w.enemyBeforePlayer(b, -6.0f);
        w.frames(1);
        EXPECT_TRUE(a.check && b.check);
        // For two flags, unequal means exactly one is set. Which monster wins depends on the order
        // of updates and is left open.
        EXPECT_NE(a.catchPlayed(), b.catchPlayed()) << "one cutscene";
        EXPECT_NE(a.DeadCam->activeSelf(), b.DeadCam->activeSelf());
        EXPECT_EQ(w.effectCount("EvilLaugh"), 1);
        EXPECT_EQ(w.countLog("catch ignored"), 1);
        w.seconds(4.5);
        EXPECT_TRUE(w.active("Panels/LevelFailed"));
        EXPECT_EQ(w.countLog("ignored, the level's outcome is fail"), 0) << "no second fail request";
    }
    {
        SCOPED_TRACE("a catch while a completion is pending");
        GamePlayWorld w;
        w.play(1);
        // The request takes the level's outcome at once though the panel waits 2 s, so the catch
        // that comes in between finds the outcome already settled.
        UIManager::instance->OpenLevelComplete(2.0f);  // as using the radio asks for it
        EnemyScript& e = w.enemy(kLevel2Monster);
        w.enemyBeforePlayer(e, 7.0f);
        w.frames(1);
        // The monster still marks its catch and so makes no more decisions, but the cutscene and
        // the taking of the player are held back.
        EXPECT_TRUE(e.check);
        EXPECT_FALSE(e.catchPlayed());
        EXPECT_FALSE(e.DeadCam->activeSelf());
        EXPECT_TRUE(w.player().activeSelf()) << "the player is not taken";
        EXPECT_EQ(w.effectCount("EvilLaugh"), 0);
        // Long enough both for the 2 s completion and for the roughly 4 s after which a catch
        // would have failed the level.
        w.seconds(4.5);
        EXPECT_FALSE(w.active("Panels/LevelFailed"));
        EXPECT_EQ(UIManager::instance->outcomeName(), "complete");
    }
}

TEST(GamePlayEnemies, AShotMonsterDiesOnceAndTheLastKillCompletesTheLevel) {
    GamePlayWorld w;
    w.play(8);  // three monsters to kill
    EnemyScript& first = w.enemy("Enemies/Level09/Sausage1");
    // Copied now, because the monster is destroyed within the next frame and the reference to it
    // must not be used after that.
    const glm::vec3 where = first.transform().position();
    first.OnDie();
    first.OnDie();  // a second shot in the same frame
    EXPECT_EQ(GamePlayHandler::instance->DeadSausageCount, 1);
    EXPECT_EQ(w.effectCount("death"), 1);
    w.frames(1);
    EXPECT_EQ(w.object("Enemies/Level09/Sausage1"), nullptr) << "the monster is gone";
    eng::GameObject* blood = w.engine.findPath("BloodParticle(Clone)");
    ASSERT_NE(blood, nullptr) << "blood where it died";
    EXPECT_NEAR(glm::distance(blood->transform().position(), where + glm::vec3(0, 0.2f, 0)), 0.0f, 1e-3f);
    // A Ref turns false once its object is destroyed. The plain pointer would be left dangling, so
    // the check that the blood is gone has to go through this; the fallen figure gets the same
    // below.
    eng::Ref<eng::GameObject> bloodRef = blood;
    w.frames(6);
    std::vector<eng::ParticleSystem*> sprays;
    blood->getComponentsInChildren(sprays);
    ASSERT_FALSE(sprays.empty());
    size_t drops = 0;
    for (const eng::ParticleSystem* ps : sprays)
        for (const auto& drop : ps->particles()) {
            // Counted because the distance check sits inside the loop and would pass untested if
            // no drop had been emitted.
            ++drops;
            EXPECT_LT(glm::distance(flat(drop.position), flat(where)), 1.5f) << "a drop far from the monster";
        }
    EXPECT_GT(drops, 0u) << "the blood bursts";
    // The hit shows on the figure: a copy of it flashes, is knocked over away from the player and
    // goes; nothing of the monster's behaviour comes with it.
    eng::GameObject* fallen = w.engine.findPath("FallenSausage1");
    ASSERT_NE(fallen, nullptr);
    const auto* fall = fallen->getComponent<FallenMonster>();
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fallen->getComponentInChildren<EnemyScript>(true), nullptr);
    EXPECT_GT(fall->flash(), 0.0f);
    w.seconds(0.6);
    glm::vec3 away = where - GamePlayHandler::instance->Player->transform().position();
    // Only the level direction matters, as a difference in height would tilt the vector the topple
    // is compared with.
    away.y = 0.0f;
    // An upright figure gives 0 and one lying straight away from the player gives 1; above 0.9
    // means within about 26 degrees of that direction.
    EXPECT_GT(glm::dot(fallen->transform().up(), glm::normalize(away)), 0.9f) << "toppled away from the shot";
    EXPECT_EQ(fall->flash(), 0.0f);
    eng::Ref<eng::GameObject> fallenRef = fallen;
    w.seconds(2.9);
    EXPECT_FALSE(bloodRef) << "the blood clears away";
    EXPECT_FALSE(fallenRef) << "the fallen figure sinks away";

    w.enemy("Enemies/Level09/Sausage2").OnDie();
    w.frames(1);
    EXPECT_EQ(UIManager::instance->outcomeName(), "");
    w.enemy("Enemies/Level09/Sausage3").OnDie();
    w.frames(1);
    EXPECT_EQ(GamePlayHandler::instance->DeadSausageCount, 3);
    EXPECT_EQ(UIManager::instance->outcomeName(), "complete");
    // The outcome is settled as soon as the last monster is counted, but the panel is opened
    // later, so the test gives it time before looking.
    w.seconds(5.2);
    EXPECT_TRUE(w.active("Panels/LevelCompletePanel"));
}

// Asks the mesh for a way from the hall to the drawers in the study. A blocked target still yields
// a route, one that ends at the nearest place that can be reached, so the test looks at where the
// route stops and not at whether there is one.
TEST(GamePlayEnemies, TheLockedStudyIsShutToMonstersUntilALevelUnlocksIt) {
    struct Case {
        int level;
        bool locked;
    };
    for (Case c : {Case{0, true}, Case{5, false}}) {
        SCOPED_TRACE(c.level + 1);
        GamePlayWorld w;
        w.play(c.level);
        w.frames(1);
        eng::NavMesh* nav = eng::NavMesh::current();
        ASSERT_NE(nav, nullptr);
        const glm::vec3 hall = w.object("Furniture/HallBench")->transform().position();
        const std::vector<glm::vec3> way = nav->findPath(hall, house::kSecondDrawersSpot);
        ASSERT_FALSE(way.empty());
        if (c.locked)
            EXPECT_GT(glm::distance(flat(way.back()), flat(house::kSecondDrawersSpot)), 2.0f)
                << "a chase stops at the locked door";
        else
            EXPECT_LT(glm::distance(flat(way.back()), flat(house::kSecondDrawersSpot)), 1.0f) << "up to the drawers";
    }
}

TEST(GamePlayEnemies, RedEdgesPulseWhileAMonsterChasesAndGoWhenItStopsOrCatches) {
    GamePlayWorld w;
    w.play(1);
    eng::GameObject* warning = w.object("ChaseWarning");
    ASSERT_NE(warning, nullptr);
    const auto* topEdge = warning->find("Top")->getComponent<eng::Image>();
    EXPECT_FALSE(warning->activeSelf()) << "no monster chases at the start";

    EnemyScript& e = w.enemy(kLevel2Monster);
    w.enemyBeforePlayer(e, 15.0f);  // in sight, beyond catching
    // The state and the warning may be updated in either order within a frame; the second frame
    // lets the warning catch up with the new state.
    w.frames(2);
    ASSERT_EQ(e.currentState, EnemyStates::Chasing);
    EXPECT_TRUE(warning->activeInHierarchy());
    // Each starts at the far end of the range, so the first sample replaces both.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 40; ++i) {  // two thirds of a second: a whole pulse
        // Put back at 15 m frame by frame, because a monster running at 4 m/s could otherwise
        // cover about 2.7 m during the loop and the samples would no longer come from one
        // distance.
        e.gameObject().getComponent<eng::NavMeshAgent>()->warp(w.player().transform().position() +
                                                               w.player().transform().forward() * 15.0f);
        w.frames(1);
        lowest = std::min(lowest, topEdge->color.a);
        highest = std::max(highest, topEdge->color.a);
    }
    EXPECT_GE(lowest, ChaseAlert::kMinAlpha - 1e-3f);
    EXPECT_LE(highest, ChaseAlert::kMaxAlpha + 1e-3f);
    EXPECT_GT(highest - lowest, 0.2f) << "the edges pulse";

    w.enemyBeforePlayer(e, 40.0f);  // out of sight: back to its patrol
    w.frames(2);
    ASSERT_EQ(e.currentState, EnemyStates::Patrolling);
    EXPECT_FALSE(warning->activeSelf());

    w.enemyBeforePlayer(e, 7.0f);
    w.frames(1);
    ASSERT_TRUE(e.check);
    w.frames(1);
    EXPECT_FALSE(warning->activeSelf()) << "no alarm over the catch";
}

TEST(GamePlayEnemies, AChasingMonsterIsHeardStepByStepTheHeartQuickensAndAllOfItStopsAtTheCatch) {
    GamePlayWorld w;
    w.play(1);
    EnemyScript& e = w.enemy(kLevel2Monster);
    const auto* voice = e.gameObject().getComponent<MonsterVoice>();
    ASSERT_NE(voice, nullptr);
    const auto* alert = w.engine.findObjectOfType<ChaseAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->beatInterval(), 0.0f) << "no heartbeat with the monsters far off";
    // Sounds are counted from the start of the world, so the checks below compare differences from
    // this number.
    const int beats = w.effectCount("Heartbeat");

    w.enemyBeforePlayer(e, 18.0f);
    w.frames(2);
    ASSERT_EQ(e.currentState, EnemyStates::Chasing);
    // Taken at 18 m, near the edge of sight, as the value to beat once the monster is closer. The
    // interval is the time between beats, so a smaller one means a faster heart.
    const float slow = alert->beatInterval();
    EXPECT_GT(slow, ChaseAlert::kFastBeat);
    EXPECT_LE(slow, ChaseAlert::kSlowBeat);
    EXPECT_EQ(w.effectCount("Heartbeat") - beats, 1) << "the first beat at once";
    const int steps = voice->stepsPlayed();
    // At that speed it covers at most 4.8 m, from 18 m to about 13, which is nearer but still
    // outside the 10 m catch.
    w.seconds(1.2);  // it runs in at 4 m/s
    ASSERT_FALSE(e.check);
    EXPECT_LT(alert->beatInterval(), slow) << "quicker as it nears";
    // About a footfall a running stride.
    EXPECT_GE(voice->stepsPlayed() - steps, 2);
    EXPECT_GE(w.effectCount("Heartbeat") - beats, 2);
    EXPECT_GT(SoundManager::live()->chaseLevel(), 0.9f) << "the chase music is up";

    w.enemyBeforePlayer(e, 7.0f);
    w.frames(2);
    ASSERT_TRUE(e.check);
    const int caughtSteps = voice->stepsPlayed(), caughtBeats = w.effectCount("Heartbeat");
    // Four moves of 0.3 s make 1.2 s, as long as the run above in which at least two steps and two
    // beats were counted, so a voice or heart still running would show.
    for (float d : {5.0f, 3.0f, 6.0f, 2.0f}) {  // however it moves in the cutscene
        w.enemyBeforePlayer(e, d);
        w.seconds(0.3);
    }
    EXPECT_EQ(voice->stepsPlayed(), caughtSteps);
    EXPECT_EQ(w.effectCount("Heartbeat"), caughtBeats);
    EXPECT_LT(SoundManager::live()->chaseLevel(), 1.0f) << "the chase music fades under the laugh";
}
