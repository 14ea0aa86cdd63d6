// The --map command: a plan PNG of the stated size for any level and mode, and a one-line message
// with the documented exit code for what it cannot do.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/game_run.h"
#include "tests/support/png_file.h"

namespace {

TEST(LevelMapCommand, WritesAPlanOfTheStatedSizeForEachLevelAndMode) {
    e2e::GameRun run;
    for (const char* target : {"1", "3,hard", "9,normal", "15,hard"}) {
        SCOPED_TRACE(target);
        const std::string file = run.path("plan.png");
        std::filesystem::remove(file);
        auto r = run.startRaw({"--map", target, file});
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const testsupport::Png plan = testsupport::readPng(file);
        ASSERT_FALSE(plan.empty()) << "not a PNG";
        EXPECT_EQ(plan.width, 1600);
        EXPECT_EQ(plan.height, 1200);
    }
}

// The plan of a data directory whose level table has a fault is the built-in level's, and the
// command says why.
TEST(LevelMapCommand, ADesignersFileThatIsPassedOverIsNamedWithItsFault) {
    e2e::GameRun run;
    run.writeLevelTable([](nlohmann::json& t) { t["levels"][2]["Spawn"]["position"] = {0, 80}; });
    auto r = run.startRaw({"--data-dir", run.dataDir(), "--map", "3", run.path("plan.png")});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_TRUE(std::filesystem::exists(run.path("plan.png")));
    EXPECT_NE(r.stderrText.find("banger-rescue: --map: levels.json: level 3 (Level03) field \"Spawn\" position [0, "
                                "80] is outside the yard"),
              std::string::npos)
        << r.stderrText;
    EXPECT_NE(r.stderrText.find("the built-in table is played"), std::string::npos) << r.stderrText;
}

TEST(LevelMapCommand, BadArgumentsGiveOneLineAndTheirExitCode) {
    e2e::GameRun run;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    const Case cases[] = {
        {{"--map", "16", run.path("a.png")}, 2, "--map needs a level from 1 to 15, not '16'"},
        {{"--map", "0,hard", run.path("a.png")}, 2, "not '0'"},
        {{"--map", "three", run.path("a.png")}, 2, "not 'three'"},
        {{"--map", "3,easy", run.path("a.png")}, 2, "the mode normal or hard after the comma, not 'easy'"},
        {{"--map", "3"}, 2, "--map needs a level and a file"},
        {{"--map", "3", run.path("no/such/dir/a.png")}, 1, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        auto r = run.startRaw(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.says), std::string::npos) << r.stderrText;
        EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    }
    EXPECT_FALSE(std::filesystem::exists(run.path("a.png")));
}

}  // namespace
