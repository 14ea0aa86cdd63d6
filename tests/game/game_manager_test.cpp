#include <gtest/gtest.h>

#include "tests/game/core_fixture.h"

namespace {

struct WinCase {
    int mode;
    int m0, m1;  // counters before
    int level;   // LevelSelected
    int wantM0, wantM1;
};

class WinLevelTable : public ::testing::TestWithParam<WinCase> {};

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

TEST(GameManager, PauseCrawlsAndResumeRestoresExactlyOne) {
    CoreWorld w;
    w.boot();
    w.gm().isGamePaused(true);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale, 0.0001f);
    EXPECT_TRUE(w.gm().GamePaused);
    w.gm().isGamePaused(false);
    EXPECT_EQ(w.engine.time().timeScale, 1.0f);
    EXPECT_FALSE(w.gm().GamePaused);
}

TEST(GameManager, ChangeSceneTakesEffectAfterTheHandlerAndTheManagerPersists) {
    CoreWorld w;
    w.boot();
    w.gm().ChangeScene("Other");
    EXPECT_EQ(w.sceneName(), "Boot");  // statements after the call still run in the old scene
    w.gm().MmToLevelLoading = true;
    w.frames(1);
    EXPECT_EQ(w.sceneName(), "Other");
    ASSERT_TRUE(GameManager::instance);
    EXPECT_TRUE(w.gm().MmToLevelLoading);
}

TEST(GameManager, RewardReachesTheReceiverWhenOneIsSet) {
    CoreWorld w;
    w.boot();
    int rewards = 0;
    GameManager::rewardReceiver = [&rewards] { ++rewards; };
    w.gm().OnWatchVideoReward();
    GameManager::rewardReceiver = nullptr;
    w.gm().OnWatchVideoReward();  // no level open: logged, nothing breaks
    EXPECT_EQ(rewards, 1);
}

}  // namespace
