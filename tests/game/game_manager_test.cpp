/*
 * Boots a fresh CoreWorld for each test, calls the game manager directly and checks what it leaves
 * in the level counters, engine time, the active scene and the log. Between calls the pause and
 * scene tests step the world, because deferred calls and scene changes show only once frames have
 * run. The counters and the reward receiver are reached statically, so each test that needs them
 * sets them first.
 */
#include <gtest/gtest.h>

#include "engine/time/tween.h"
#include "tests/support/core_world.h"

namespace {

// Mode 0 goes with the M0 counter and mode 1 with M1. Each row states both results, so a win that
// also touched the other mode's counter would fail.
struct WinCase {
    int mode;
    int m0, m1;  // counters before
    int level;   // LevelSelected
    int wantM0, wantM1;
};

class WinLevelTable : public ::testing::TestWithParam<WinCase> {};

// A win counts only when the selected level equals its own mode's counter: with M0 at 5, level 5
// gives 6 and level 3 leaves 5.
TEST_P(WinLevelTable, RaisesOnlyTheSelectedModesNewestLevel) {
    const WinCase& c = GetParam();
    CoreWorld w;
    w.boot();
    GameData& g = GameData::shared();
    g.LevelCompletedM0 = c.m0;
    g.LevelCompletedM1 = c.m1;
    w.gm().ModeSelected = c.mode;
    w.gm().LevelSelected = c.level;
    w.gm().WinLevel();
    EXPECT_EQ(g.LevelCompletedM0, c.wantM0);
    EXPECT_EQ(g.LevelCompletedM1, c.wantM1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinLevelTable,
                         ::testing::Values(WinCase{0, 0, 0, 0, 1, 0},     // first win of normal mode
                                           WinCase{1, 0, 0, 0, 0, 1},     // first win of hard mode
                                           WinCase{0, 5, 2, 5, 6, 2},     // newest level unlocks the next
                                           WinCase{0, 5, 2, 3, 5, 2},     // a replayed level changes nothing
                                           WinCase{0, 13, 0, 13, 14, 0},  // 13 -> 14
                                           WinCase{0, 14, 0, 14, 14, 0},  // the last level stays 14
                                           WinCase{1, 3, 14, 14, 3, 14},
                                           WinCase{1, 4, 2, 4, 4, 2},  // other mode's counter: nothing
                                           WinCase{0, 2, 4, 4, 2, 4},
                                           WinCase{2, 3, 3, 3, 3, 3}));  // unknown mode: nothing

// A call deferred in game time, for the pause test.
class Bell : public eng::Component {
    ENG_COMPONENT(Bell)
public:
    int rung = 0;
    void Ring() { ++rung; }
    void bindOperations() override { bind("Ring", &Bell::Ring); }
};

TEST(GameManager, PauseCrawlsAndResumeRestoresExactlyOne) {
    CoreWorld w;
    w.boot();
    eng::GameObject& thing = w.engine.scenes().activeScene()->create("Thing");
    Bell& bell = thing.addComponent<Bell>();
    bell.invoke("Ring", 1.0f);
    eng::tweenLocalMoveAxis(thing.transform(), 0, 10.0f, 2.0f).setEase(eng::Ease::Linear);  // 5 a second

    w.gm().isGamePaused(true);
    EXPECT_TRUE(w.gm().GamePaused);
    w.seconds(5.0);  // 5 real seconds are half a millisecond of game time
    EXPECT_EQ(bell.rung, 0) << "a deferred call waits while paused";
    // At 5 units a second, 0.0005 s of game time moves the tween about 0.0025, which lies between
    // the two bounds below.
    const float crawled = thing.transform().localPosition().x;
    EXPECT_GT(crawled, 0.0f) << "a tween crawls rather than stopping";
    EXPECT_LT(crawled, 0.01f);

    w.gm().isGamePaused(false);
    EXPECT_EQ(w.engine.time().timeScale, 1.0f) << "exactly one again, not nearly";
    EXPECT_FALSE(w.gm().GamePaused);
    // 1.1 s takes the bell past its 1 s delay and the tween to about 1.1 x 5 = 5.5; the 0.2
    // tolerance allows for 0.04 s of frame stepping.
    w.seconds(1.1);
    EXPECT_EQ(bell.rung, 1) << "the call comes due in game time once play runs again";
    EXPECT_NEAR(thing.transform().localPosition().x, 5.5f, 0.2f) << "the tween runs at full speed again";
}

TEST(GameManager, ChangeSceneTakesEffectAfterTheHandlerAndTheManagerPersists) {
    CoreWorld w;
    w.boot();
    w.gm().ChangeScene("Other");
    EXPECT_EQ(w.sceneName(), "Boot");  // statements after the call still run in the old scene
    // Set before the switch and read after it, the flag shows that the manager's state came
    // through.
    w.gm().MmToLevelLoading = true;
    w.frames(1);
    EXPECT_EQ(w.sceneName(), "Other");
    ASSERT_TRUE(GameManager::instance);
    EXPECT_TRUE(w.gm().MmToLevelLoading);
}

TEST(GameManager, RewardReachesTheReceiverOrIsLoggedWithoutOne) {
    CoreWorld w;
    w.boot();
    int rewards = 0;
    GameManager::rewardReceiver = [&rewards] { ++rewards; };
    w.gm().OnWatchVideoReward();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(w.countLog("no level open"), 0);

    // The receiver is static and its lambda refers to the local counter, so clearing it also ends
    // that reference before the counter goes out of scope.
    GameManager::rewardReceiver = nullptr;
    w.gm().OnWatchVideoReward();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(w.countLog("GameManager: rewarded advert paid out with no level open to receive it"), 1)
        << "a reward with nobody to take it is not lost silently";
}

}  // namespace
