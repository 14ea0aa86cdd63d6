// The exploring pass's own logic: the orders it draws, the game output it reads, the verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "playthrough/runner/explore_checks.h"
#include "playthrough/runner/explore_plan.h"
#include "tests/support/temp_dir.h"

using namespace playthrough;

namespace {

// Checks exploring runs as text, without playing a level. The order tests turn a seed into
// settings with exploreSettingsFor, pass them to levelSteps and let visits reduce the steps to
// papers and codes whose order can be compared. The later tests hand made-up level tables, game
// output and a final dump to readLevelFacts, brokenInvariants and judgeExplore. Level numbers
// count from 0, so 2 is the level that --explore names 3.
LevelFacts rescueLevel() { return {"rescue", 600, {}, {"Enemies/Level03/Sausage1"}}; }

// The search spots and the codes in the order a run's steps visit them: "Furniture/Bed",
// "code 7410", ...
std::vector<std::string> visits(const std::vector<std::string>& steps) {
    std::vector<std::string> out;
    // The digits typed so far, kept outside the loop because a code spans several steps: SetCode
    // 7, 4, 1 and 0, then OKbtn, give "code 7410".
    std::string code;
    for (const std::string& s : steps) {
        // rfind from position 0 matches only at the start of the step, so text after the button's
        // name is ignored.
        if (s.rfind("try press RemovePillow", 0) == 0) out.push_back("paper 7410");
        if (s.rfind("try press openDraw.", 0) == 0) out.push_back("paper 8264");
        if (s.rfind("try press openFidgeDoor", 0) == 0) out.push_back("paper 5093");
        if (s.rfind("try press OpenCupBoardDoor", 0) == 0) out.push_back("paper 3851");
        if (s.rfind("try press OpenWoodenBOx", 0) == 0) out.push_back("paper 1738");
        if (s.rfind("try press LockSystem.SetCode ", 0) == 0) code += s.back();
        if (s == "try press LockSystem.OKbtn") {
            out.push_back("code " + code);
            // Without this the next code would be appended to the last one, as in 74108264.
            code.clear();
        }
    }
    return out;
}

TEST(ExplorePlan, RescueRunsFindEachPaperBeforeTypingItsCodeInOrdersThatDiffer) {
    std::set<std::vector<std::string>> orders;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const auto v = visits(levelSteps(rescueLevel(), 2, exploreSettingsFor(seed)));
        // Five papers and five codes. Each of the ten is looked up below, so a count of ten also
        // means that none is visited twice.
        ASSERT_EQ(v.size(), 10u) << "seed " << seed;
        for (const char* code : {"7410", "8264", "5093", "3851", "1738"}) {
            const auto paper = std::find(v.begin(), v.end(), std::string("paper ") + code);
            const auto typed = std::find(v.begin(), v.end(), std::string("code ") + code);
            ASSERT_NE(paper, v.end()) << "seed " << seed << " never finds " << code;
            ASSERT_NE(typed, v.end()) << "seed " << seed << " never types " << code;
            EXPECT_LT(paper, typed) << "seed " << seed << " types " << code << " before finding it";
        }
        orders.insert(v);
    }
    // Not one fixed order: the chain's own order is only one of many.
    EXPECT_GT(orders.size(), 20u);
}

TEST(ExplorePlan, ASeedDrawsTheSameRunAndEveryStepThatMayBeImpossibleIsATry) {
    const LevelFacts kill{"kill", 300, {}, {"Enemies/Level09/Sausage1", "Enemies/Level09/Sausage2"}};
    EXPECT_EQ(levelSteps(kill, 8, exploreSettingsFor(5)), levelSteps(kill, 8, exploreSettingsFor(5)));
    EXPECT_NE(levelSteps(kill, 8, exploreSettingsFor(5)), levelSteps(kill, 8, exploreSettingsFor(6)));
    // Gathered over all ten seeds: one run may leave a monster out as long as another aims at it.
    bool shootsEach[2] = {false, false};
    for (unsigned seed = 1; seed <= 10; ++seed)
        for (const std::string& line : levelSteps(kill, 8, exploreSettingsFor(seed))) {
            for (int i = 0; i < 2; ++i)
                if (line == "try aim " + kill.monsters[static_cast<size_t>(i)]) shootsEach[i] = true;
            // Walking, looking and pressing can fail once the player is caught: only these may stand bare.
            const std::string verb = line.substr(0, line.find(' '));
            // A wrapped step has "try" as its first word, so one of these verbs in first place
            // means that the step stands bare.
            if (verb == "goto" || verb == "aim" || verb == "look" || verb == "wander" || verb == "press-any")
                ADD_FAILURE() << "seed " << seed << ": '" << line << "' is not a try";
        }
    EXPECT_TRUE(shootsEach[0] && shootsEach[1]);
}

TEST(ExplorePlan, SeedsCycleTheWindowSizesAndFillEveryFourthWithAdverts) {
    std::set<std::string> windows;
    int adverts = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        windows.insert(exploreSettingsFor(seed).window);
        adverts += exploreSettingsFor(seed).adFill > 0 ? 1 : 0;
    }
    EXPECT_EQ(windows, (std::set<std::string>{"1280x720", "2400x1080", "1024x768"}));
    EXPECT_EQ(adverts, 3);
    // With adverts, every way through the menus waits for one to become closable and closes it.
    const auto menus = menuSteps(Mode::Hard, 4, true);
    EXPECT_EQ(std::count(menus.begin(), menus.end(), "try press Advert.Close"), 3);
    EXPECT_NE(std::find(menus.begin(), menus.end(), "press ModHandler.SelectMod 1"), menus.end());
    EXPECT_NE(std::find(menus.begin(), menus.end(), "press LevelHandler.ChangeLevel 4"), menus.end());
}

TEST(ExplorePlan, TheLevelTableGivesEachLevelItsGoalAndItsFaultsAreNamed) {
    const auto facts = readLevelFacts(PLAYTHROUGH_LEVEL_TABLE);
    // An assert, since the lines below index up to 8 and would read past the end of a shorter
    // table.
    ASSERT_EQ(facts.size(), 15u);
    EXPECT_EQ(facts[0].win, "goal");
    EXPECT_EQ(facts[0].things, std::vector<std::string>{"Goals/Gate"});
    EXPECT_EQ(facts[2].win, "rescue");
    EXPECT_FALSE(facts[8].monsters.empty());

    const testsupport::TempDir dir("br-explore");
    // Valid JSON with a single level, while the next file is cut off in the middle; missing.json
    // is never written.
    dir.file("short.json", R"({"levels": [{"Win": "goal", "LevelTime": 10}]})");
    dir.file("broken.json", "{\"levels\": [");
    for (const char* name : {"short.json", "broken.json", "missing.json"}) {
        try {
            readLevelFacts(dir / name);
            // ADD_FAILURE does not leave the loop, so the remaining names are still tried. An
            // exception not derived from runtime_error would get past the catch and fail the test.
            ADD_FAILURE() << name << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST(ExploreChecks, TheGamesFaultLinesAreReadAndTheClosingSummaryIsNotCountedTwice) {
    // Two of these five lines count. The last also contains "invariant broken:", but after other
    // text, so a search anywhere in the line would find three.
    const std::string output =
        "Level table read from the built-in table\n"
        "invariant broken: texts: Panels/X \"A: B\" in GamePlay at 1024x768: its ink runs out (game time 1 s)\n"
        "try: goto failed: the player went away\n"
        "invariant broken: fair-start: level 15: caught 2.1 s after the start\n"
        "banger-rescue: 2 invariant(s) broken during the script; the first: invariant broken: texts: ...\n";
    const auto broken = brokenInvariants(output);
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0].check, "texts");
    // The check's name ends at the first colon after the prefix; later colons, even the one inside
    // the quotes, stay in the text.
    EXPECT_EQ(broken[0].what, "Panels/X \"A: B\" in GamePlay at 1024x768: its ink runs out (game time 1 s)");
    EXPECT_EQ(broken[1].check, "fair-start");
    EXPECT_TRUE(isInvariantName("walls"));
    EXPECT_FALSE(isInvariantName("wall"));
}

TEST(ExploreChecks, AFaultFailsTheRunUnlessItsCheckIsKnownAndAFailureSaysHowToReplay) {
    const testsupport::TempDir dir("br-explore-judge");
    Layout layout{PLAYTHROUGH_SCRIPT_DIR, dir.path()};
    RunPlan plan = planExploreRun(layout, Mode::Normal, 2, rescueLevel(), 7);
    // An ofstream creates no directories and by default fails without throwing, so the directory
    // has to exist before the files are written.
    std::filesystem::create_directories(plan.dir);
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // judgeExplore is called.
    std::ofstream(plan.dir + "/stderr.txt")
        << "invariant broken: hud: level 3: RunButton shows under the failed panel\n";
    std::ofstream(plan.finalDump) << R"({"gameTime": 80.0, "objects": {"Panels/LevelFailed": {"active": true}}})";
    ProcessResult exited;
    exited.exitCode = 3;
    GameSettings game;
    game.binary = "/bin/true";
    writeReplay(plan, game);

    const RunOutcome failed = judgeExplore(plan, exited, game, "");
    EXPECT_FALSE(failed.passed);
    EXPECT_EQ(failed.summary, "invariant broken: hud: level 3: RunButton shows under the failed panel");
    std::string details;
    for (const auto& d : failed.details) details += d + "\n";
    EXPECT_NE(details.find("seed 7, window 2400x1080"), std::string::npos) << details;
    EXPECT_NE(details.find("scripts/playthrough --explore 3 --mode normal --seed 7"), std::string::npos) << details;
    EXPECT_NE(details.find(plan.dir + "/replay.sh"), std::string::npos) << details;

    // The files and exit code 3 stay the same: listing the check is enough to turn the failure
    // into a pass.
    game.knownChecks = {"hud"};
    const RunOutcome known = judgeExplore(plan, exited, game, "");
    EXPECT_TRUE(known.passed);
    EXPECT_EQ(known.summary, "lost (known: hud x1)");

    // A script that stopped for another reason than the checks is a failure of the run.
    std::ofstream(plan.dir + "/stderr.txt") << "banger-rescue: script line 3: until: timed out after 20 s\n";
    // hud is still known here, but the rewritten stderr.txt has no invariant line to account for
    // exit code 3.
    EXPECT_FALSE(judgeExplore(plan, exited, game, "").passed);
}

}  // namespace
