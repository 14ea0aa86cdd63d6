// A level's opening shot shows what it frames: level 10's supply van is there from the shot's
// first frame, level 4's shot has its monsters walking the back yard from where the real ones
// start (the real ones wait for play), and the garden shed its objective names stands behind the
// shed's goal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/game_run.h"

namespace {

using e2e::active;

// A level's objective read and confirmed.
std::string toLevel(int index) {
    return e2e::toLevelScript(index) + "wait 0.5\npress ObjectiveHandler.ObjectPannelOKBtnClick\n";
}

// Distance on the ground between two objects of the dump.
double apart(const nlohmann::json& dump, const std::string& a, const std::string& b) {
    const auto& p = dump["objects"][a]["position"];
    const auto& q = dump["objects"][b]["position"];
    return std::hypot(p[0].get<double>() - q[0].get<double>(), p[2].get<double>() - q[2].get<double>());
}

TEST(OpeningShots, WhatALevelsOpeningShotFramesIsThereWhileItPlays) {
    e2e::GameRun run;
    run.openLevels(14, 0);
    auto r = run.script(toLevel(9) + "wait 1\n" + run.dump("level10.json") +
                        "until active Player 10\nwait 0.5\npress UIManager.PauseBtn\npress UIManager.MainMenuBtn\n" +
                        toLevel(3) + "wait 1\n" + run.dump("level4.json") + "wait 2\n" + run.dump("level4later.json") +
                        "until active Player 10\nwait 0.2\n" + run.dump("level4play.json") + "quit\n")
                 .start(e2e::kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    const nlohmann::json level10 = run.readJson("level10.json");
    EXPECT_TRUE(active(level10, "Cutscenes/Level10Start"));
    EXPECT_FALSE(active(level10, "Player")) << "the shot is still playing";
    EXPECT_TRUE(active(level10, "TargetVans/SupplyVan")) << "the van the shot frames";

    const nlohmann::json level4 = run.readJson("level4.json");
    const nlohmann::json later = run.readJson("level4later.json");
    ASSERT_TRUE(active(level4, "Cutscenes/Level04Start"));
    for (const std::string monster : {"Sausage1", "Sausage2"}) {
        SCOPED_TRACE(monster);
        const std::string standIn = "Cutscenes/Level04Start/" + monster + "StandIn";
        const std::string real = "Enemies/Level04/" + monster;
        EXPECT_TRUE(active(level4, standIn));
        EXPECT_FALSE(active(level4, real)) << "the real monsters wait for play";
        // It walks from where the real one starts.
        EXPECT_LT(apart(level4, standIn, real), 3.0);
        EXPECT_GT(apart(later, standIn, real), apart(level4, standIn, real) + 1.0);
    }
    const nlohmann::json play = run.readJson("level4play.json");
    EXPECT_FALSE(active(play, "Cutscenes/Level04Start/Sausage1StandIn")) << "gone with the shot";
    EXPECT_TRUE(active(play, "Enemies/Level04/Sausage1"));
    // The objective's shed stands just behind its goal.
    EXPECT_TRUE(active(play, "Goals/Shed"));
    EXPECT_LT(apart(play, "Yard/Fence/Shed", "Goals/Shed"), 6.0);
}

}  // namespace
