// The end of a level as a player meets it: the failed panel says what went wrong for that level
// (caught, or out of time with its goal not met) and plays the failed jingle; no HUD button or
// movement control comes back during a catch or under the failed panel, whatever is pressed; and
// a mode's last level won says the mode is finished and offers the other one.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "tests/support/game_run.h"

namespace {

using e2e::effectCount;
using e2e::kHeadless;
using e2e::text;

// A level's objective read and confirmed.
std::string toLevel(int index, int mode = 0) {
    return e2e::toLevelScript(index, mode) + "wait 0.5\npress ObjectiveHandler.ObjectPannelOKBtnClick\n";
}

// The shipped level table changed by `change`, as the data directory's levels.json, and every
// level of both modes open.
void setUp(const e2e::GameRun& run, const std::function<void(nlohmann::json&)>& change) {
    run.writeLevelTable([&change](nlohmann::json& table) { change(table["levels"]); });
    run.openLevels();
}

// The HUD's buttons and the movement controls a player could see in this dump.
std::vector<std::string> hudAndControlsShown(const nlohmann::json& dump) {
    std::vector<std::string> shown;
    for (const auto& b : dump["buttons"])
        if (b["visible"].get<bool>() && b["path"].get<std::string>().rfind("MainPanel/HUD/", 0) == 0)
            shown.push_back(b["path"]);
    for (const auto& [path, rect] : dump["rects"].items())
        if (path.rfind("PlayerControls/", 0) == 0) shown.push_back(path);
    return shown;
}

TEST(OutcomePanels, TheFailedPanelSaysWhatWentWrongForTheLevelAndPlaysTheFailedClip) {
    e2e::GameRun run;
    // Levels 1 (reach the gate), 3 (free the friends) and 9 (kill three monsters) run out of time
    // in 3 s; on level 2 the player starts on its monster.
    setUp(run, [](nlohmann::json& levels) {
        for (int i : {0, 2, 8}) levels[i]["LevelTime"] = 3;
        levels[1].erase("Spawn");
        levels[1]["PlayerPos"] = "Enemies/Level02/Sausage1";
    });
    struct Case {
        int index;
        bool timeOut;
        const char* says;
    };
    const Case cases[] = {
        {0, true, "Time ran out before you reached the green light."},
        {2, true, "Time ran out, and the friends are still locked in the van."},
        {8, true, "Time ran out, and 3 monsters are still out there."},
        {1, false, "A monster caught you! Keep out of its sight and try again."},
    };
    std::string script;
    for (const Case& c : cases) {
        script += toLevel(c.index);
        if (c.timeOut) script += "until active WatchVideoPanel 10\npress UIManager.NoThanks\n";
        script += "until active LevelFailed 20\nwait 0.2\ndump " +
                  run.path("failed" + std::to_string(c.index) + ".json") + "\npress UIManager.MainMenuBtn\n";
    }
    auto r = run.script(script + "quit\n").start(kHeadless, 300);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    int jingles = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.index + 1));
        const nlohmann::json dump = run.readJson("failed" + std::to_string(c.index) + ".json");
        EXPECT_EQ(text(dump, "Panels/LevelFailed/Window/FailedText"), c.says);
        // One jingle more for each failure.
        EXPECT_EQ(effectCount(dump, "LevelFailedClip"), ++jingles);
    }
}

TEST(OutcomePanels, NoHudButtonOrControlShowsDuringACatchOrUnderTheFailedPanelWhateverIsPressed) {
    e2e::GameRun run;
    setUp(run, [](nlohmann::json& levels) {
        levels[1].erase("Spawn");
        levels[1]["PlayerPos"] = "Enemies/Level02/Sausage1";
    });
    auto r = run.script(toLevel(1) + "until active DeadCam 5\nwait 0.3\n" + run.dump("catch.json") +
                        "background\nwait 0.2\nforeground\nwait 0.2\n" + run.dump("paused.json") +
                        "press UIManager.ResumeBtn\nwait 0.2\n" + run.dump("resumed.json") +
                        "until active LevelFailed 10\nwait 0.2\n" + run.dump("failed.json") +
                        "background\nwait 0.2\nforeground\nwait 0.2\n" + run.dump("failedBack.json") + "quit\n")
                 .start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    for (const char* name : {"catch.json", "paused.json", "resumed.json", "failed.json", "failedBack.json"}) {
        const nlohmann::json dump = run.readJson(name);
        ASSERT_TRUE(dump.is_object()) << name;
        EXPECT_EQ(hudAndControlsShown(dump), std::vector<std::string>{}) << name;
    }
    // The catch really paused behind its panel, and the player was never given back control.
    EXPECT_TRUE(run.readJson("paused.json")["objects"]["Panels/PausePanel"]["active"].get<bool>());
    EXPECT_FALSE(run.readJson("resumed.json")["objects"]["Player"]["active"].get<bool>());
}

TEST(OutcomePanels, AModesLastLevelWonSaysTheModeIsFinishedAndOffersTheOtherMode) {
    e2e::GameRun run;
    // Level 15 is won the moment it starts: its spawn point is inside the gate's goal.
    setUp(run, [](nlohmann::json& levels) {
        auto& last = levels[14];
        last["Win"] = "goal";
        last.erase("Spawn");
        last["PlayerPos"] = "Goals/Gate";
        last["ThingsToActive"] = {"Goals/Gate"};
        last["Sausages"] = nlohmann::json::array();
        last["EndCutCam"] = nullptr;
    });
    auto r = run.script(toLevel(14, 0) + "until active LevelCompletePanel 10\nwait 0.2\n" + run.dump("normal.json") +
                        "press UIManager.PlayOtherMode\nuntil scene LevelSelection 10\n" + run.dump("hardLevels.json") +
                        "press LevelHandler.ChangeLevel 14\nuntil scene GamePlay 30\nwait 0.2\n"
                        "press SatrtVideoHandler.Skip\nuntil active ObjectivePanel 5\nwait 0.5\n"
                        "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
                        "until active LevelCompletePanel 10\nwait 0.2\n" +
                        run.dump("hard.json") + "press UIManager.PlayOtherMode\nuntil scene LevelSelection 10\n" +
                        run.dump("normalLevels.json") + "quit\n")
                 .start(kHeadless, 200);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    struct Case {
        const char* dump;
        const char* says;
        const char* offers;
        const char* thenShows;
        const char* modeName;
    };
    for (const Case& c :
         {Case{"normal.json", "You finished normal mode!", "HARD\nMODE", "hardLevels.json", "HARD MODE"},
          Case{"hard.json", "You finished hard mode!", "NORMAL\nMODE", "normalLevels.json", "NORMAL MODE"}}) {
        SCOPED_TRACE(c.dump);
        const nlohmann::json dump = run.readJson(c.dump);
        EXPECT_EQ(text(dump, "Panels/LevelCompletePanel/Window/CompleteText"), c.says);
        EXPECT_EQ(text(dump, "Panels/LevelCompletePanel/Window/OtherModeBtn/Face/Label"), c.offers);
        for (const auto& b : dump["buttons"]) {
            if (b["binding"] == "UIManager.NextBtn") {
                EXPECT_FALSE(b["visible"].get<bool>()) << "NEXT after the last level";
            }
            if (b["binding"] == "UIManager.PlayOtherMode") {
                EXPECT_TRUE(b["pressable"].get<bool>());
            }
        }
        EXPECT_EQ(text(run.readJson(c.thenShows), "Canvas/ModeName"), c.modeName);
    }
}

}  // namespace
