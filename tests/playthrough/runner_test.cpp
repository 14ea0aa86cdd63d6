// The playthrough runner's own logic: composing a run's script with the origin of every line,
// and judging a run's dumps by the rules of progress and coins.
#include <gtest/gtest.h>

#include "playthrough/runner/composed_script.h"
#include "playthrough/runner/run_checks.h"
#include "playthrough/runner/run_execution.h"
#include "playthrough/runner/run_plan.h"
#include "tests/support/temp_dir.h"

using namespace playthrough;

namespace {

// Checks how a run's script is put together and how its dumps are judged, using scripts in
// temporary directories and dumps built by hand. ComposedScript joins files and runner commands
// into one text and remembers where each line came from, so that a line of the text can be traced
// back to a walkthrough. completeDump and selectionDump build dumps that keep the rules or break
// one, and the checks answer with a list of problems, empty when all is well.
TEST(ComposedScript, EveryLineKnowsItsFileAndLineAndDumpsFollowEachCommand) {
    testsupport::TempDir dir("br-playthrough");
    const std::string menus = dir.file("menus.script", "# choose\npress LevelHandler.ChangeLevel $LEVEL_INDEX\n\n");
    const std::string level = dir.file("level.script", "goto Goals/Gate 60\nuntil active LevelCompletePanel 10\n");
    ComposedScript s;
    s.addFile(menus, {{"$LEVEL_INDEX", "4"}}, "/out/progress.json");
    // The space in this path is why its dump lines are quoted below, while /out/progress.json goes
    // in bare. The comment and the blank line of the first file get no dump after them.
    s.addFile(level, {}, "/out dir/progress.json");
    s.addCommand("dump /out/final.json");
    EXPECT_EQ(s.text(),
              "# choose\npress LevelHandler.ChangeLevel 4\ndump /out/progress.json\n\n"
              "goto Goals/Gate 60\ndump \"/out dir/progress.json\"\n"
              "until active LevelCompletePanel 10\ndump \"/out dir/progress.json\"\ndump /out/final.json\n");
    ASSERT_NE(s.origin(5), nullptr);
    EXPECT_EQ(s.origin(5)->file, level);
    EXPECT_EQ(s.origin(5)->line, 1);
    // The origin keeps the line as the file has it, before $LEVEL_INDEX became 4.
    EXPECT_EQ(s.origin(2)->text, "press LevelHandler.ChangeLevel $LEVEL_INDEX");
    // A runner line (a dump) is blamed on the command before it.
    EXPECT_TRUE(s.origin(6)->file.empty());
    EXPECT_EQ(s.walkthroughLineAtOrBefore(6)->line, 1);
    EXPECT_EQ(s.walkthroughLineAtOrBefore(9)->line, 2);
    EXPECT_EQ(s.origin(0), nullptr);
    EXPECT_EQ(s.origin(10), nullptr);
}

TEST(ComposedScript, AMissingFileOrAnUnknownWordIsNamed) {
    testsupport::TempDir dir("br-playthrough");
    ComposedScript s;
    EXPECT_THROW(s.addFile(dir.path() + "/none.script", {}, ""), std::runtime_error);
    const std::string bad = dir.file("bad.script", "wait 1\npress ModHandler.SelectMod $MOOD\n");
    try {
        s.addFile(bad, {{"$MODE", "1"}}, "");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.script:2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("$MOOD"), std::string::npos) << e.what();
    }
    // A comment may say anything.
    const std::string commented = dir.file("commented.script", "# $ANYTHING goes here\nwait 1\n");
    EXPECT_NO_THROW(s.addFile(commented, {}, ""));
}

TEST(ComposedScript, AWalkthroughHoldsOnlyWhatAPlayerDoes) {
    struct Case {
        const char* line;
        bool player;
    } cases[] = {
        {"goto Goals/Gate 60", true},
        {"aim Enemies/Level09/Sausage1", true},
        {"look 90 0", true},
        {"press LockSystem.SetCode 7", true},
        {"key w down", true},
        {"key lshift up", true},
        {"wait 0.5", true},
        {"until active LevelCompletePanel 10", true},
        {"tap 0.5 0.5", false},  // a raw screen point, not a button
        {"key escape down", false},
        {"dump /tmp/x.json", false},
        {"screenshot /tmp/x.png", false},
        {"background", false},
        {"quit", false},
    };
    // An empty answer means that a player could do it; otherwise the text is the objection. The
    // verb alone does not decide: key w passes and key escape does not.
    for (const Case& c : cases)
        EXPECT_EQ(notAPlayersInput(c.line).empty(), c.player) << c.line << ": " << notAPlayersInput(c.line);

    // The file and line are named; the runner's own dumps are not held to it.
    testsupport::TempDir dir("br-playthrough");
    const std::string cheat = dir.file("cheat.script", "# walk up\ngoto SausageVan 60\nquit\n");
    ComposedScript s;
    try {
        s.addFile(cheat, {}, "/out/progress.json");
        FAIL() << "a quit in a walkthrough was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cheat.script:3: 'quit'"), std::string::npos) << e.what();
    }
}

TEST(RunPlan, ALevelRunStartsFromTheProgressThatUnlocksItsLevelOnly) {
    auto prefs = Json::parse(prefsUnlocking(Mode::Hard, 6));
    auto stored = storedProgress(prefs);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->completedHard, 6);
    EXPECT_EQ(stored->completedNormal, 0);
    EXPECT_EQ(stored->coins, 0);
    // GameData is a string that itself holds JSON, so it is parsed a second time.
    EXPECT_EQ(Json::parse(prefs["GameData"].get<std::string>())["FirstTime"], false);
    // Levels are passed from 0, but the file names count from 1 with two digits: 0 gives level01
    // and 14 gives level15.
    EXPECT_EQ(walkthroughPath({"/w", "/o"}, Mode::Normal, 0), "/w/normal/level01.script");
    EXPECT_EQ(walkthroughPath({"/w", "/o"}, Mode::Hard, 14), "/w/hard/level15.script");
}

// A dump of the level-complete panel as the game writes one.
Json completeDump(const std::string& coinsShown, int storedCounterHard, int storedCoins, bool nextInteractable) {
    Json d;
    d["scene"] = "GamePlay";
    d["gameTime"] = 100.0;
    d["objects"]["Canvas/LevelCompletePanel"] = {{"active", true}, {"tag", "Untagged"}, {"position", {0, 0, 0}}};
    d["texts"]["Canvas/LevelCompletePanel/CompleteCoinText"] = coinsShown;
    d["buttons"] = Json::array({{{"path", "Canvas/LevelCompletePanel/Window/NextBtn"},
                                 {"binding", "UIManager.NextBtn"},
                                 {"visible", true},
                                 {"interactable", nextInteractable}}});
    // The record takes the normal counter, the hard counter and the coins. The normal counter
    // stays 0, so these dumps describe progress in hard mode.
    d["prefs"]["GameData"] = progressRecord(0, storedCounterHard, storedCoins);
    return d;
}

TEST(RunChecks, AWonLevelUnlocksTheNextAndCreditsTheRulesCoins) {
    struct Case {
        int level;
        // What the panel shows, as against storedCoins in the record. In the first row 500 shown
        // over 250 stored means that the win's credit of 250 is visible but not yet saved.
        std::string coins;
        int counter, storedCoins;
        bool next;
        // An exact count, so each faulty row must raise one problem and no more.
        size_t problems;
    } cases[] = {
        {4, "500", 5, 250, true, 0},     // as the rules give
        {14, "500", 14, 250, false, 0},  // the last level: counter stays, Next disabled
        {14, "500", 14, 250, true, 1},   // Next usable on the last level
        {4, "750", 5, 250, true, 1},     // a credit too many
        {4, "500", 4, 250, true, 1},     // the next level not unlocked
        {4, "500", 5, 500, true, 1},     // the win's credit saved before its time
    };
    for (const Case& c : cases) {
        auto problems = checkLevelWon(completeDump(c.coins, c.counter, c.storedCoins, c.next), Mode::Hard, c.level);
        EXPECT_EQ(problems.size(), c.problems)
            << "level " << c.level << " coins " << c.coins << ": " << (problems.empty() ? "" : problems.front());
    }
    Json closed = completeDump("500", 5, 250, true);
    closed["objects"]["Canvas/LevelCompletePanel"]["active"] = false;
    EXPECT_FALSE(checkLevelWon(closed, Mode::Hard, 4).empty());
    EXPECT_EQ(coinsAfter(0, 15, 15), 7500);
}

Json selectionDump(int hiddenOverlays, const std::string& coins, std::optional<int> storedNormal) {
    Json d;
    d["scene"] = "LevelSelection";
    // Level 1 has no overlay, so overlay i belongs to level i + 2. With hiddenOverlays 3, overlays
    // 0 to 2 are inactive and levels 1 to 4 are open.
    for (int i = 0; i < kLevelCount - 1; ++i)
        d["objects"]["Canvas/Levels/Level" + std::to_string(i + 2) + "/lockedLevels" + std::to_string(i)] = {
            {"active", i >= hiddenOverlays}};
    d["texts"]["Canvas/CoinCounter/coinsText"] = coins;
    d["prefs"] = Json::object();
    // The record's coins are 0 whatever the text shows, and matching dumps still pass below, so
    // the coins judged there are those on screen.
    if (storedNormal) d["prefs"]["GameData"] = progressRecord(*storedNormal, 0, 0);
    return d;
}

TEST(RunChecks, LevelSelectionShowsExactlyTheWonLevelsOpen) {
    EXPECT_TRUE(checkLevelSelection(selectionDump(3, "1500", 3), Mode::Normal, 3, 1500).empty());
    EXPECT_TRUE(checkLevelSelection(selectionDump(0, "0", std::nullopt), Mode::Normal, 0, 0).empty())
        << "a first launch has stored nothing yet";
    EXPECT_TRUE(checkLevelSelection(selectionDump(14, "7500", 14), Mode::Normal, 14, 7500).empty());
    // From here each dump has one fault, and each must give one problem: an overlay too many, the
    // wrong coins, a counter that lags behind, no record despite three wins.
    EXPECT_EQ(checkLevelSelection(selectionDump(2, "1500", 3), Mode::Normal, 3, 1500).size(), 1u);
    EXPECT_EQ(checkLevelSelection(selectionDump(3, "1000", 3), Mode::Normal, 3, 1500).size(), 1u);
    EXPECT_EQ(checkLevelSelection(selectionDump(3, "1500", 2), Mode::Normal, 3, 1500).size(), 1u);
    EXPECT_EQ(checkLevelSelection(selectionDump(3, "1500", std::nullopt), Mode::Normal, 3, 1500).size(), 1u);
}

TEST(RunExecution, TheFirstDifferenceOfTwoDumpsIsNamedByItsPath) {
    Json a = {{"scene", "GamePlay"}, {"objects", {{"Player", {{"position", {1, 2, 3}}}}}}, {"log", {"a", "b"}}};
    Json b = a;
    EXPECT_EQ(firstDifference(a, b), "");
    b["objects"]["Player"]["position"][2] = 4;
    EXPECT_EQ(firstDifference(a, b), "/objects/Player/position/2");
    b = a;
    b["log"].push_back("c");
    // Something only the second dump has is a difference too: the log in a ends at index 1, so the
    // path points just past it.
    EXPECT_EQ(firstDifference(a, b), "/log/2");
    b = a;
    b["extra"] = 1;
    EXPECT_EQ(firstDifference(a, b), "/extra");
}

}  // namespace
