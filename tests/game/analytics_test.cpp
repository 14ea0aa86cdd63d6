/*
 * Drives the game manager's analytics calls in a booted test world and reads what reaches a
 * recording sink. Screen events are sent once and remembered through flags in the preferences
 * store, while level events are sent on each call and store nothing. A level event's text is built
 * from the selected mode and level at the moment of the call, so the tests set those first.
 */
#include <gtest/gtest.h>

#include "game/core/stored_records.h"
#include "tests/support/core_world.h"

namespace {

using Names = std::vector<std::string>;

TEST(Analytics, ScreenEventsGoOutOncePerInstallationAndSaveTheFlags) {
    CoreWorld w;
    w.boot();
    EXPECT_EQ(w.sink.initialized, 1);
    // Nine calls follow in all, five of them for the main menu and two for mode selection, and
    // only the first for each screen gets through: four events.
    for (int visit = 0; visit < 5; ++visit) w.gm().MainMenu_GA();
    w.gm().ModeSelection_GA();
    w.gm().LevelSelection_GA();
    w.gm().FirstLoading_GA();
    w.gm().ModeSelection_GA();
    ASSERT_EQ(w.sink.events.size(), 4u);
    EXPECT_EQ(w.sink.events[0].names, Names{"Main_Menu"});
    EXPECT_EQ(w.sink.events[1].names, Names{"Mode_Selection"});
    EXPECT_EQ(w.sink.events[2].names, Names{"Level_Selection"});
    EXPECT_EQ(w.sink.events[3].names, Names{"First_Loading"});
    // The stored text must match the flags as they stand now, after the last send, so a save that
    // lagged one event behind would show.
    for (auto& e : w.sink.events) EXPECT_EQ(e.status, ProgressionStatus::Start);
    // Each first send saved the flags at once.
    EXPECT_EQ(eng::PrefsStore::instance().getString("AnalyticsData"), toStoredText(GA::shared()));
    EXPECT_TRUE(GA::shared().MainMenu);
    EXPECT_FALSE(GA::shared().CharacterSelection);
}

TEST(Analytics, FlagsStoredByAnEarlierRunSuppressTheEvent) {
    CoreWorld w;
    // The flag is stored before boot so that it is already there when the game starts, as after an
    // earlier run.
    eng::PrefsStore::instance().setString("AnalyticsData", R"({"MainMenu":true})");
    w.boot();
    w.gm().MainMenu_GA();
    w.gm().LevelSelection_GA();
    ASSERT_EQ(w.sink.events.size(), 1u);
    EXPECT_EQ(w.sink.events[0].names, Names{"Level_Selection"});
}

// One level event: the selection to set, the operation to call on the game manager and the event
// expected from it.
struct LevelEventCase {
    bool fromZero;
    int mode, level;
    void (GameManager::*op)();
    ProgressionStatus status;
    Names names;  // empty: no event
};

class LevelEvents : public ::testing::TestWithParam<LevelEventCase> {};

TEST_P(LevelEvents, CarryModeAndLevelNumber) {
    const LevelEventCase& c = GetParam();
    CoreWorld w;
    w.boot();
    // This is set after boot, once the manager instance exists, and decides whether the level
    // number is raised by one.
    AnalyticsManager::instance->isLevelStartingFrom0 = c.fromZero;
    w.gm().ModeSelected = c.mode;
    w.gm().LevelSelected = c.level;
    (w.gm().*c.op)();
    if (c.names.empty()) {
        EXPECT_TRUE(w.sink.events.empty());
    } else {
        ASSERT_EQ(w.sink.events.size(), 1u);
        EXPECT_EQ(w.sink.events[0].status, c.status);
        EXPECT_EQ(w.sink.events[0].names, c.names);
    }
    EXPECT_EQ(AnalyticsManager::instance->LevelSelected, 0);            // reads 0 between events
    EXPECT_FALSE(eng::PrefsStore::instance().hasKey("AnalyticsData"));  // level events save nothing
}

// Counting from 0, level 14 is reported as Level15; with fromZero false, level 2 stays Level2.
// Mode 0 reads Easy and mode 1 Hard, while mode 3 has no name here and must send nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelEvents,
    ::testing::Values(
        LevelEventCase{
            true, 0, 0, &GameManager::LevelComplete_GA, ProgressionStatus::Complete, {"Mode Easy", "Level1Completed"}},
        LevelEventCase{
            false, 1, 2, &GameManager::GamePlay_GA, ProgressionStatus::Start, {"Mode Hard", "GameplayStartWithLevel2"}},
        LevelEventCase{
            true, 1, 14, &GameManager::LevelFail_GA, ProgressionStatus::Fail, {"Mode Hard", "Level15Failed"}},
        LevelEventCase{
            true, 0, 9, &GameManager::GamePlay_GA, ProgressionStatus::Start, {"Mode Easy", "GameplayStartWithLevel10"}},
        LevelEventCase{true, 3, 4, &GameManager::GamePlay_GA, ProgressionStatus::Start, {}}));

TEST(Analytics, RestartingALevelSendsAStartEventEachTime) {
    CoreWorld w;
    w.boot();
    // The level setting is left as boot made it, which counts from 0: 3 is reported as Level4, and
    // 4 as Level5.
    w.gm().LevelSelected = 3;
    w.gm().GamePlay_GA();
    w.gm().GamePlay_GA();
    w.gm().LevelSelected = 4;  // the next-level button
    w.gm().GamePlay_GA();
    ASSERT_EQ(w.sink.events.size(), 3u);
    EXPECT_EQ(w.sink.events[1].names[1], "GameplayStartWithLevel4");
    EXPECT_EQ(w.sink.events[2].names[1], "GameplayStartWithLevel5");
}

}  // namespace
