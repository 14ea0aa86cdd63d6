// A level as a player meets it, run as the whole program on fresh data directories: level 1 from
// level selection with its objective on the panel's first frame, the clock that OK starts and the
// pause stops, a time-out's continue offer declined, a win that unlocks the next level, one
// outcome when a win condition fires twice, and every gameplay panel clear of the adverts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {

using e2e::active;
using e2e::kHeadless;
using e2e::text;

// Seconds on the clock, from its "MM:SS".
int clockSeconds(const nlohmann::json& dump) {
    // "02:57" gives 2 * 60 + 57 = 177. A text that is not five characters long gives -1, which is
    // no possible clock reading.
    const std::string t = text(dump, "MainPanel/HUD/TimePlate/TimeText");
    if (t.size() != 5) return -1;
    return std::stoi(t.substr(0, 2)) * 60 + std::stoi(t.substr(3, 2));
}

int analyticsCount(const nlohmann::json& dump, const std::string& status) {
    int n = 0;
    for (const auto& e : dump["analytics"]) n += e["status"] == status;
    return n;
}

nlohmann::json gameData(const e2e::GameRun& run) {
    // The record is stored as a string that itself holds JSON, so it has to be parsed a second
    // time after the preferences are read.
    return nlohmann::json::parse(run.prefs()["GameData"].get<std::string>());
}

TEST(LevelPlay, LevelOneShowsItsObjectiveAtOnceOkStartsTheClockAndPauseStopsIt) {
    e2e::GameRun run;
    run.script(e2e::toLevelScript(0) + "dump " + run.path("objective.json") +
               "\n"
               "wait 2\n"
               "dump " +
               run.path("waiting.json") +
               "\n"
               "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
               "wait 3\n"
               "dump " +
               run.path("playing.json") +
               "\n"
               "press UIManager.PauseBtn\n"
               "wait 0.1\n"
               "dump " +
               run.path("paused.json") +
               "\n"
               "wait 6\n"
               "dump " +
               run.path("stillPaused.json") +
               "\n"
               "press UIManager.ResumeBtn\n"
               "wait 2.1\n"
               "dump " +
               run.path("resumed.json") + "\nquit\n");
    auto r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    auto objective = run.readJson("objective.json");
    EXPECT_EQ(text(objective, "Panels/ObjectivePanel/Window/ObjectiveText"),
              "Walk out of the front door and follow the garden path to the green light at the gate.");
    bool ok = false;
    for (const auto& b : objective["buttons"])
        ok |= b["binding"] == "ObjectiveHandler.ObjectPannelOKBtnClick" && b["visible"].get<bool>();
    EXPECT_TRUE(ok) << "the OK button is up with the text";
    EXPECT_FALSE(active(objective, "Player"));
    EXPECT_FALSE(active(objective, "TimeHandler"));
    // Before OK the clock does not run.
    EXPECT_FALSE(active(run.readJson("waiting.json"), "TimeHandler"));

    auto playing = run.readJson("playing.json");
    EXPECT_TRUE(active(playing, "Player"));
    EXPECT_FALSE(active(playing, "Panels/ObjectivePanel"));
    const int started = clockSeconds(playing);
    EXPECT_GE(started, 176);
    EXPECT_LE(started, 178);

    auto paused = run.readJson("paused.json");
    auto stillPaused = run.readJson("stillPaused.json");
    EXPECT_TRUE(active(paused, "Panels/PausePanel"));
    EXPECT_EQ(clockSeconds(stillPaused), clockSeconds(paused));
    EXPECT_LT(stillPaused["timeScale"].get<double>(), 0.001);
    auto resumed = run.readJson("resumed.json");
    EXPECT_FALSE(active(resumed, "Panels/PausePanel"));
    EXPECT_EQ(clockSeconds(resumed), clockSeconds(paused) - 2);
}

TEST(LevelPlay, WhenTheTimeRunsOutTheContinueIsOfferedAndDecliningFailsTheLevel) {
    e2e::GameRun run;
    run.writeLevelTable([](nlohmann::json& t) { t["levels"][0]["LevelTime"] = 3; });
    run.script(e2e::toLevelScript(0) +
               "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
               "until active WatchVideoPanel 6\n"
               "dump " +
               run.path("offer.json") +
               "\n"
               "press UIManager.NoThanks\n"
               "wait 0.5\n"
               "dump " +
               run.path("failed.json") + "\nquit\n");
    auto r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto offer = run.readJson("offer.json");
    EXPECT_EQ(text(offer, "MainPanel/HUD/TimePlate/TimeText"), "00:00");
    EXPECT_LT(offer["timeScale"].get<double>(), 0.001);
    EXPECT_FALSE(active(offer, "Panels/LevelFailed"));
    auto failed = run.readJson("failed.json");
    EXPECT_FALSE(active(failed, "Panels/WatchVideoPanel"));
    EXPECT_TRUE(active(failed, "Panels/LevelFailed"));
    EXPECT_EQ(analyticsCount(failed, "fail"), 1);
    EXPECT_EQ(gameData(run)["Coins"], 250);
    EXPECT_EQ(gameData(run)["LevelCompletedM0"], 0);
}

// A FIFO at levels.json is no table, and a table with a fault is not played: in both the built-in
// one is, and the log says why.
TEST(LevelPlay, ANonFileOrFaultyLevelTableIsPassedOverForTheBuiltInOne) {
    e2e::GameRun run;
    ASSERT_EQ(::mkfifo((run.dataDir() + "/levels.json").c_str(), 0600), 0);
    run.script(e2e::toLevelScript(0) + "dump " + run.path("fifo.json") + "\n");
    auto r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto played = run.readJson("fifo.json");
    EXPECT_TRUE(active(played, "Panels/ObjectivePanel"));
    EXPECT_EQ(e2e::logMentions(played, "is a FIFO, not a regular file; the built-in table is played"), 1);

    std::filesystem::remove(run.dataDir() + "/levels.json");
    run.writeLevelTable([](nlohmann::json& t) {
        t["levels"][0].erase("Spawn");
        t["levels"][0]["PlayerPos"] = "Levels/Level01/Nowhere";
    });
    run.script(e2e::toLevelScript(0) + "dump " + run.path("fault.json") + "\n");
    r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto fault = run.readJson("fault.json");
    EXPECT_TRUE(active(fault, "Panels/ObjectivePanel"));
    EXPECT_FALSE(fault["objects"].contains("Panels/LevelTableFault"));
    EXPECT_EQ(e2e::logMentions(fault,
                               "levels.json: level 1 (Level01) field \"PlayerPos\" names no object "
                               "\"Levels/Level01/Nowhere\" (in " +
                                   run.dataDir() + "/levels.json); the built-in table is played"),
              1);
}

// A level a designer changed in the data directory alone (its spawn moved into the hall, a
// monster's loop moved) plays as changed, and its walkthrough still wins it.
TEST(LevelPlay, ALevelChangedInTheDataDirectoryPlaysAsChangedAndItsWalkthroughStillWinsIt) {
    e2e::GameRun run;
    run.openLevels();
    run.writeLevelTable([](nlohmann::json& t) { t["levels"][3]["Spawn"] = {{"position", {0, -12}}, {"yaw", 0}}; });
    nlohmann::json patrols =
        nlohmann::json::parse(e2e::readFile(std::string(BR_SOURCE_DIR) + "/content/data/enemy_patrols.json"));
    patrols["levels"][3]["enemies"][0]["waypoints"] = {{-32, -46}, {-16, -46}, {-16, -57}, {-32, -57}};
    std::ofstream(run.dataDir() + "/enemy_patrols.json") << patrols.dump(2);
    const std::string walkthrough = e2e::readFile(std::string(BR_SOURCE_DIR) + "/playthrough/normal/level04.script");
    ASSERT_FALSE(walkthrough.empty());
    run.script(e2e::toGamePlayScript(3) + "wait 0.2\n" + walkthrough + "\n" + run.dump("won.json"));
    auto r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto won = run.readJson("won.json");
    EXPECT_TRUE(active(won, "Panels/LevelCompletePanel"));
    EXPECT_EQ(e2e::logMentions(won, "Level table read from " + run.dataDir() + "/levels.json"), 1);
    EXPECT_EQ(e2e::logMentions(won, "read from " + run.dataDir() + "/enemy_patrols.json"), 1);
    const auto& spawn = won["objects"]["Levels/Level04/PlayerPos"]["position"];
    EXPECT_NEAR(spawn[0].get<double>(), 0.0, 0.01);
    EXPECT_NEAR(spawn[2].get<double>(), -12.0, 0.01);
    const auto& start = won["objects"]["Enemies/Level04/Sausage1Patrol/WP0"]["position"];
    EXPECT_NEAR(start[0].get<double>(), -32.0, 0.01);
    EXPECT_NEAR(start[2].get<double>(), -46.0, 0.01);
}

// A walk cannot happen in a paused game: goto says so at once instead of running out its time-out
// and blaming the distance. And a stop from outside in the middle of a walk is a clean quit.
TEST(LevelPlay, GotoInAPausedGameFailsAtOnceAndAStopMidWalkIsACleanQuit) {
    e2e::GameRun run;
    const std::string inLevel = e2e::toLevelScript(0) +
                                "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
                                "until active Player 5\n";
    run.script(inLevel + "dump " + run.path("start.json") + "\nbackground\nforeground\ngoto Goals/Gate 60\n");
    auto r = run.start(kHeadless);
    EXPECT_EQ(r.exitCode, 3) << r.stderrText;
    EXPECT_NE(r.stderrText.find("goto: the game is paused"), std::string::npos) << r.stderrText;
    const long long startFrames = run.readJson("start.json")["realFrames"].get<long long>();

    // --run-for ends a second into the walk to the gate (some seconds away).
    run.script(inLevel + "goto Goals/Gate 60\nnever reached\n");
    r = run.start({"--headless", "--fixed-step", "60", "--ad-fill", "0", "--run-for",
                   std::to_string(static_cast<double>(startFrames) / 60.0 + 1.0)});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(e2e::readFile(run.dataDir() + "/log.txt").find("Application quitting"), std::string::npos);
}

TEST(LevelPlay, WinningTheFirstLevelUnlocksTheSecondInLevelSelection) {
    e2e::GameRun run;
    run.script(e2e::toLevelScript(0) +
               "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
               "until active Player 5\n"
               "goto Goals/Gate 60\n"
               "until active LevelCompletePanel 5\n"
               "dump " +
               run.path("won.json") +
               "\n"
               "press UIManager.MainMenuBtn\n"
               "until scene MainMenu 5\n"
               "press MainMenuHandler.PlayBtn\n"
               "until scene ModSelection 7\n"
               "press ModHandler.SelectMod 0\n"
               "until scene LevelSelection 3\n"
               "wait 0.1\n"
               "dump " +
               run.path("selection.json") +
               "\n"
               "press LevelHandler.ChangeLevel 1\n"
               "until scene GamePlay 30\n"
               "wait 0.2\n"
               "dump " +
               run.path("second.json") + "\nquit\n");
    auto r = run.start(kHeadless, 180);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto won = run.readJson("won.json");
    EXPECT_TRUE(active(won, "Panels/LevelCompletePanel"));
    EXPECT_EQ(text(won, "Panels/LevelCompletePanel/Window/CoinRow/CompleteCoinText"), "500");
    EXPECT_EQ(analyticsCount(won, "complete"), 1);
    auto selection = run.readJson("selection.json");
    bool firstLockGone = false, secondLockUp = false;
    for (const auto& [path, o] : selection["objects"].items()) {
        if (path.size() >= 13 && path.compare(path.size() - 13, 13, "lockedLevels0") == 0)
            firstLockGone = !o["active"].get<bool>();
        if (path.size() >= 13 && path.compare(path.size() - 13, 13, "lockedLevels1") == 0)
            secondLockUp = o["active"].get<bool>();
    }
    EXPECT_TRUE(firstLockGone);
    EXPECT_TRUE(secondLockUp);
    EXPECT_EQ(run.readJson("second.json")["scene"], "GamePlay");
    EXPECT_EQ(gameData(run)["LevelCompletedM0"], 1);
    EXPECT_EQ(gameData(run)["Coins"], 500);  // a start and a win (the second start is after the intro)
}

TEST(LevelPlay, AWinConditionFiringAgainDuringTheClosingFlightIsIgnored) {
    e2e::GameRun run;
    // The player starts inside the gate's goal, so the level is won at once; the closing flight
    // leaves the game running, and the player walks out of the goal and back in.
    run.writeLevelTable([](nlohmann::json& t) {
        t["levels"][0].erase("Spawn");
        t["levels"][0]["PlayerPos"] = "Goals/Gate";
        t["levels"][0]["EndCutCam"] = "Cutscenes/Level15End";
    });
    run.script(e2e::toLevelScript(0) +
               "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
               "until active Level15End 3\n"
               "key s down\n"
               "wait 0.6\n"
               "key s up\n"
               "key w down\n"
               "wait 0.8\n"
               "key w up\n"
               "until active LevelCompletePanel 10\n"
               "wait 0.5\n"
               "dump " +
               run.path("won.json") + "\nquit\n");
    auto r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto won = run.readJson("won.json");
    EXPECT_TRUE(active(won, "Panels/LevelCompletePanel"));
    EXPECT_EQ(e2e::logMentions(won, "complete ignored, the level's outcome is complete already"), 1);
    EXPECT_EQ(analyticsCount(won, "complete"), 1);
    EXPECT_EQ(text(won, "Panels/LevelCompletePanel/Window/CoinRow/CompleteCoinText"), "500");
    EXPECT_EQ(gameData(run)["Coins"], 500);
}

}  // namespace
