// The gameplay panels on the real level screen: pause, hint, the end of a level won or lost with
// its coins and saves, the continue offer after a time-out, one outcome per level, and the pause
// that going to the background brings.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "game/core/game_manager.h"
#include "tests/game/level/level_fixture.h"

namespace {

TEST(GameplayPanels, PauseStopsTheClockAndResumeStartsIt) {
    LevelWorld w;
    w.play(0);
    w.confirm();
    // The countdown needs the objective confirmed first; this second lets it run before the pause.
    w.seconds(1.0);
    ASSERT_TRUE(w.drive.press("UIManager.PauseBtn").ok);
    const float before = w.timer().timeLeft;
    EXPECT_TRUE(w.active("Panels/PausePanel"));
    EXPECT_FALSE(w.hudShown());
    EXPECT_FLOAT_EQ(w.timeScale(), GameManager::kPausedTimeScale);
    w.seconds(10.0);
    // Ten real seconds at the paused scale are about a millisecond of game time, well inside the
    // tolerance. The clock crawls, so an exact match would be wrong here.
    EXPECT_NEAR(w.timer().timeLeft, before, 0.01f);
    ASSERT_TRUE(w.drive.press("UIManager.ResumeBtn").ok);
    EXPECT_FALSE(w.active("Panels/PausePanel"));
    EXPECT_TRUE(w.hudShown());
    EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
    w.seconds(1.0);
    EXPECT_NEAR(w.timer().timeLeft, before - 1.0f, 0.05f);
}

TEST(GameplayPanels, TheHintShowsTheObjectiveAndGivesTheControlsBack) {
    LevelWorld w;
    // Level indices count from 0, so this is the second level.
    w.play(1);
    w.confirm();
    ASSERT_TRUE(w.drive.press("UIManager.OpenHintPanel").ok);
    EXPECT_EQ(w.ui().HintText->text, w.gph().current().ObjectiveText);
    EXPECT_FALSE(w.gph().controlsCanvas()->enabled());
    EXPECT_FLOAT_EQ(w.timeScale(), GameManager::kPausedTimeScale);
    ASSERT_TRUE(w.drive.press("UIManager.CloseHintPanel").ok);
    EXPECT_TRUE(w.gph().controlsCanvas()->enabled());
    EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
}

TEST(GameplayPanels, AWinCreditsTheStartAndTheWinAndSavesTheRecordBeforeTheWinsCoins) {
    LevelWorld w;
    // Set once the world is built, because its constructor resets the record and runs the first
    // scene, and before play(), so that the credit for starting is added on top.
    GameData::shared().Coins = 1000;
    w.play(0);
    w.confirm();
    w.ui().OpenLevelComplete();
    EXPECT_TRUE(w.active("Panels/LevelCompletePanel"));
    // 1000 plus 250 for starting plus 250 for winning.
    EXPECT_EQ(w.ui().CompleteCoinText->text, "1500");
    // The save happens between the two credits, so it holds 1250 while the panel already shows
    // 1500.
    EXPECT_EQ(w.saved()["Coins"], 1250);
    EXPECT_EQ(w.saved()["LevelCompletedM0"], 1);  // the next level is unlocked
    EXPECT_FALSE(w.hudShown());
    EXPECT_FALSE(w.gph().controlsCanvas()->enabled());
    EXPECT_FALSE(w.active("Levels/Level01"));
    EXPECT_TRUE(w.ui().nextButton()->interactable);
    // Logged when a level has no closing cutscene, which is also why the panel is open without any
    // time passing.
    EXPECT_GT(w.countLog("no cam"), 0);
}

TEST(GameplayPanels, AFailSavesTheStartsCoins) {
    LevelWorld w;
    GameData::shared().Coins = 1000;
    w.play(0);
    w.confirm();
    w.ui().OpenLevelFail();
    EXPECT_TRUE(w.active("Panels/LevelFailed"));
    EXPECT_EQ(w.saved()["Coins"], 1250);
    // A fail keeps the starting credit but must leave the progress counter alone.
    EXPECT_EQ(w.saved()["LevelCompletedM0"], 0);
    EXPECT_FLOAT_EQ(w.timeScale(), GameManager::kPausedTimeScale);
}

TEST(GameplayPanels, NextIsDisabledOnTheLastLevelOnly) {
    for (int index : {13, 14}) {
        // Each index gets a fresh world, so the first level's outcome and coins cannot carry over
        // into the second.
        LevelWorld w;
        w.play(index);
        w.confirm();
        w.ui().OpenLevelComplete();
        w.seconds(8.0);  // the last level closes with a flight first
        ASSERT_TRUE(w.active("Panels/LevelCompletePanel")) << index;
        EXPECT_EQ(w.ui().nextButton()->interactable, index != 14) << index;
        // A disabled button refuses the press, so this checks the real input path as well as the
        // flag: index 13 goes through and 14 does not.
        EXPECT_EQ(w.drive.press("UIManager.NextBtn").ok, index != 14) << index;
    }
}

TEST(GameplayPanels, AClosingCutscenePlaysBeforeTheCompletePanel) {
    LevelWorld w;
    w.play(2);  // closes with a 5 s flight round the van
    w.confirm();
    w.ui().OpenLevelComplete();
    EXPECT_TRUE(w.active("Cutscenes/Level03End"));
    EXPECT_EQ(w.countLog("cut cam"), 1);
    EXPECT_EQ(w.countLog("Cutcam Start"), 1);
    EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
    // Stops 0.2 s short of the 5 s flight; the next 0.4 s brings the total to 5.2 and passes its
    // end.
    w.seconds(4.8);
    EXPECT_FALSE(w.active("Panels/LevelCompletePanel"));
    w.seconds(0.4);
    EXPECT_TRUE(w.active("Panels/LevelCompletePanel"));
}

TEST(GameplayPanels, TheFirstOutcomeStandsAndLaterRequestsAreIgnored) {
    {
        LevelWorld w;
        w.play(0);
        w.confirm();
        // The argument delays the panel by two seconds, but the outcome is taken at once, so both
        // requests below are turned down while it waits.
        w.ui().OpenLevelComplete(2.0f);  // an interactable used
        w.ui().OpenLevelFail();          // a catch while the completion waits
        w.ui().OpenLevelComplete();      // a second win condition
        w.seconds(2.2);
        EXPECT_TRUE(w.active("Panels/LevelCompletePanel"));
        EXPECT_FALSE(w.active("Panels/LevelFailed"));
        EXPECT_EQ(w.countLog("ignored, the level's outcome is complete already"), 2);
        int completes = 0;
        // The comparison adds 1 for each Complete event, so a second win reported to analytics
        // would give 2.
        for (const auto& e : w.sink.events) completes += e.status == ProgressionStatus::Complete;
        EXPECT_EQ(completes, 1);
    }
    {
        LevelWorld w;
        GameData::shared().Coins = 0;
        w.play(0);
        w.confirm();
        w.ui().OpenLevelFail();
        w.ui().OpenLevelComplete();
        EXPECT_TRUE(w.active("Panels/LevelFailed"));
        EXPECT_FALSE(w.active("Panels/LevelCompletePanel"));
        // Only the credit for starting; a win let through after the fail would have made it 500.
        EXPECT_EQ(GameData::shared().Coins, 250);
    }
}

TEST(GameplayPanels, ATimeOutOffersAContinueAndAGrantedOneGivesAFreshShorterAllowance) {
    LevelWorld w;
    w.play(0);  // 180 s
    w.confirm();
    // Shortens the wait by writing the clock directly; 0.6 s then carries it past zero.
    w.timer().timeLeft = 0.5f;
    w.seconds(0.6);
    EXPECT_TRUE(w.active("Panels/WatchVideoPanel"));
    EXPECT_EQ(w.ui().TimeText->text, "00:00");
    EXPECT_EQ(w.timer().live, 1);
    // The flag is down while the offer stands and up again once the reward is granted, when the
    // countdown resumes.
    EXPECT_FALSE(w.timer().check);
    // The reward as the advert pays out: play goes on with a third of the level's time.
    GameManager::instance->OnWatchVideoReward();
    EXPECT_FALSE(w.active("Panels/WatchVideoPanel"));
    EXPECT_TRUE(w.hudShown());
    EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
    EXPECT_TRUE(w.timer().check);
    // A third of 180 s.
    EXPECT_FLOAT_EQ(w.timer().timeLeft, 60.0f);
    // Its expiry fails the level, with no second offer.
    w.timer().timeLeft = 0.2f;
    // Runs the granted time out as well: the first expiry made an offer, this one must go straight
    // to the fail panel.
    w.seconds(0.3);
    EXPECT_FALSE(w.active("Panels/WatchVideoPanel"));
    EXPECT_TRUE(w.active("Panels/LevelFailed"));
}

TEST(GameplayPanels, DecliningTheContinueFailsTheLevel) {
    LevelWorld w;
    w.play(0);
    w.confirm();
    w.timer().timeLeft = 0.1f;
    w.seconds(0.2);
    // Reaching the offer alone does not fail the level; declining it does.
    ASSERT_TRUE(w.drive.press("UIManager.NoThanks").ok);
    EXPECT_FALSE(w.active("Panels/WatchVideoPanel"));
    EXPECT_TRUE(w.active("Panels/LevelFailed"));
    EXPECT_FALSE(w.hudShown());
    EXPECT_FLOAT_EQ(w.timeScale(), GameManager::kPausedTimeScale);
}

TEST(GameplayPanels, GoingToTheBackgroundDuringPlayPausesAndComingBackLeavesItPaused) {
    LevelWorld w;
    w.play(0);
    // Not during the objective: nothing runs yet.
    w.engine.notifyPause(true);
    w.engine.notifyPause(false);
    EXPECT_FALSE(w.active("Panels/PausePanel"));
    w.confirm();
    w.engine.notifyPause(true);
    w.frames(2);
    w.engine.notifyPause(false);
    // Two seconds after the return show that nothing resumes play on its own; the player has to do
    // it.
    w.seconds(2.0);
    EXPECT_TRUE(w.active("Panels/PausePanel"));
    EXPECT_FLOAT_EQ(w.timeScale(), GameManager::kPausedTimeScale);
}

}  // namespace
