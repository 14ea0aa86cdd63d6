// --check-invariants on the whole program: level 1 played as its walkthrough breaks nothing; a
// level table that makes the gate complete a rescue level, or puts the spawn beside a monster,
// breaks the goal and the fair-start invariants, each named once, and the script exits with 3; a
// walk held at a locked door is stuck. And the exploring pass's script commands: try, wander and
// press-any.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {

const std::vector<std::string> kChecked{"--headless", "--fixed-step", "60", "--ad-fill", "0", "--check-invariants"};

// Level 1 from the first screen, its objective confirmed; then `play`.
std::string levelOne(const std::string& play) {
    return "until scene MainMenu 15\npress MainMenuHandler.PlayBtn\nuntil scene ModSelection 7\n"
           "press ModHandler.SelectMod 0\nuntil scene LevelSelection 3\npress LevelHandler.ChangeLevel 0\n"
           "until scene GamePlay 30\nwait 0.2\npress SatrtVideoHandler.Skip\nuntil active ObjectivePanel 5\n"
           "press ObjectiveHandler.ObjectPannelOKBtnClick\nuntil active Player 10\n" +
           play;
}

// Level 1 of the shipped table changed by `change`, as the data directory's levels.json.
void changeLevelOne(const e2e::GameRun& run, const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(std::string(BR_SOURCE_DIR) + "/content/data/levels.json");
    nlohmann::json table = nlohmann::json::parse(in);
    change(table["levels"][0]);
    std::ofstream(run.dataDir() + "/levels.json") << table.dump(2);
}

double flatDistance(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
}

int count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

TEST(FrameChecks, LevelOnePlayedToItsGateBreaksNothing) {
    e2e::GameRun run;
    run.script(levelOne("goto Goals/Gate 60\nuntil active LevelCompletePanel 10\nwait 1\n"));
    auto r = run.start(kChecked);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(count(r.stderrText, "invariant broken"), 0) << r.stderrText;
}

TEST(FrameChecks, ACompletionWithoutItsGoalIsNamedAndFailsTheScript) {
    e2e::GameRun run;
    // The gate still completes the level, but the table says it is won by the rescue.
    changeLevelOne(run, [](nlohmann::json& l) { l["Win"] = "rescue"; });
    run.script(levelOne("goto Goals/Gate 60\nuntil active LevelCompletePanel 10\nwait 1\n"));
    auto r = run.start(kChecked);
    EXPECT_EQ(r.exitCode, 3) << r.stderrText;
    EXPECT_EQ(count(r.stderrText, "\ninvariant broken: goal: level 1 (rescue) completed while 0 of 5 friends are out"),
              1)
        << r.stderrText;
    EXPECT_NE(r.stderrText.find("1 invariant(s) broken during the script"), std::string::npos) << r.stderrText;
}

TEST(FrameChecks, ACatchOfAPlayerStandingAtTheSpawnIsAnUnfairStart) {
    e2e::GameRun run;
    // The spawn 6 m from where a monster of this level starts, inside its catching distance.
    changeLevelOne(run, [](nlohmann::json& l) {
        l.erase("Spawn");
        l["PlayerPos"] = "Enemies/Level02/Sausage1Patrol/WP3";
        l["Sausages"] = {"Enemies/Level02/Sausage1"};
    });
    run.script(levelOne("wait 10\n"));
    auto r = run.start(kChecked);
    EXPECT_EQ(r.exitCode, 3) << r.stderrText;
    EXPECT_EQ(
        count(r.stderrText, "\ninvariant broken: fair-start: level 1: Enemies/Level02/Sausage1 caught the player"), 1)
        << r.stderrText;
    // Without the checks the same run is no fault of the script.
    EXPECT_EQ(run.start(e2e::kHeadless).exitCode, 0);
}

TEST(FrameChecks, AWalkHeldAtTheLockedStudyDoorIsStuck) {
    e2e::GameRun run;
    // The second chest of drawers stands in the study, locked on level 1: the walk ends at its door.
    run.script(levelOne("try goto Furniture/Drawers2 8\n"));
    auto r = run.start(kChecked);
    EXPECT_EQ(r.exitCode, 3) << r.stderrText;
    EXPECT_GE(count(r.stderrText, "\ninvariant broken: stuck: level 1: the player walking along a path has stayed at"),
              1)
        << r.stderrText;
}

TEST(ExploreCommands, TryLogsAFailureAndGoesOnButAnUnknownCommandStillFails) {
    e2e::GameRun run;
    run.script(levelOne("try goto Nowhere 5\ntry press UIManager.NoThanks\ndump " + run.path("after.json") + "\n"));
    auto r = run.start(kChecked);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("try: goto failed: no active object named Nowhere"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("try: press failed: no visible, interactable button bound to UIManager.NoThanks"),
              std::string::npos)
        << r.stderrText;
    EXPECT_TRUE(run.readJson("after.json").is_object());

    run.script(levelOne("try frobnicate\n"));
    r = run.start(kChecked);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.stderrText.find("unknown command 'frobnicate'"), std::string::npos) << r.stderrText;
}

TEST(ExploreCommands, WanderWalksToAPlaceTheSeedDrawsTheSameEachTime) {
    e2e::GameRun run;
    run.script(levelOne("dump " + run.path("start.json") + "\nwander 7 40\ndump " + run.path("end.json") + "\n"));
    ASSERT_EQ(run.start(kChecked).exitCode, 0);
    const auto start = run.readJson("start.json")["objects"]["Player"]["position"];
    const auto first = run.readJson("end.json")["objects"]["Player"]["position"];
    // At least 2 m off, and goto's arrival is within a metre.
    EXPECT_GT(flatDistance(start, first), 1.0);
    ASSERT_EQ(run.start(kChecked).exitCode, 0);
    EXPECT_LT(flatDistance(first, run.readJson("end.json")["objects"]["Player"]["position"]), 1e-3);

    run.script("wander 7\n");  // before a level: no player to walk
    auto r = run.start(kChecked);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.stderrText.find("script line 1: wander: no player in control to walk"), std::string::npos)
        << r.stderrText;
}

TEST(ExploreCommands, PressAnyTapsAButtonThatIsUpAndLeavesTheSkippedOnesAlone) {
    e2e::GameRun run;
    // Up in play: the pause and the hint buttons. With the hint skipped, the draw is the pause.
    run.script(levelOne("press-any 3 UIManager.OpenHintPanel\nwait 0.2\ndump " + run.path("paused.json") +
                        "\npress UIManager.ResumeBtn\npress-any 3 UIManager.OpenHintPanel UIManager.PauseBtn\n"));
    auto r = run.start(kChecked);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("press-any: MainPanel/HUD/PauseButton (UIManager.PauseBtn)"), std::string::npos)
        << r.stderrText;
    EXPECT_TRUE(run.readJson("paused.json")["objects"]["Panels/PausePanel"]["active"].get<bool>());
    EXPECT_NE(r.stderrText.find("press-any: no button is up"), std::string::npos) << r.stderrText;
}

}  // namespace
