// The program as a process: command line, exit codes, scripts, dumps, clean quits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/game_run.h"

namespace {

// One rejected command line: the arguments as typed, and a piece of text that the message on
// standard error must contain.
struct BadFlag {
    std::vector<std::string> args;
    std::string mentions;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as BadFlag. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadFlag& f, std::ostream* os) {
    for (auto& a : f.args) *os << a << ' ';
}

class BadCommandLine : public ::testing::TestWithParam<BadFlag> {};

TEST_P(BadCommandLine, ExitsTwoWithAOneLineMessageNamingTheFault) {
    e2e::GameRun run;
    auto r = run.startRaw(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.stderrText.find(GetParam().mentions), std::string::npos) << r.stderrText;
    // Exactly one line break means the message ends its line and nothing follows on a second. A
    // usage text printed after it would fail here.
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
}

// The values fail in different ways: an unknown flag, a word where a number belongs, numbers the
// flag refuses (0, 2, -1), and a flag that comes last with no value after it.
INSTANTIATE_TEST_SUITE_P(
    Flags, BadCommandLine,
    ::testing::Values(BadFlag{{"--bogus"}, "--bogus"}, BadFlag{{"--fixed-step", "fast"}, "--fixed-step"},
                      BadFlag{{"--fixed-step", "0"}, "--fixed-step"}, BadFlag{{"--window", "12"}, "--window"},
                      BadFlag{{"--ad-fill", "2"}, "--ad-fill"}, BadFlag{{"--run-for", "-1"}, "--run-for"},
                      BadFlag{{"--seed"}, "--seed needs a value"},
                      // What was typed is quoted, but a line break in it must not break the one line.
                      BadFlag{{"--fixed-step", "6\n0"}, "--fixed-step"}, BadFlag{{"--bogus\r\nflag"}, "--bogus"}));

TEST(Program, AHugeWordOnTheCommandLineIsCutShortInItsMessage) {
    // Long enough to flood a terminal, yet under the 131072 bytes Linux usually allows for a
    // single argument, so the process still starts and has to deal with it itself.
    const std::string huge(120000, '9');
    struct Case {
        std::vector<std::string> args;
        std::string ending;
    };
    // The first two endings show the quoted word cut with "..." and its quote closed again. The
    // third shows that the system's reason survives after the shortened path; one path component
    // of 120000 characters is far beyond what a file system takes.
    for (const Case& c : {Case{{"--" + huge}, "...' (see --help)\n"}, Case{{"--seed", huge}, "...'\n"},
                          Case{{"--headless", "--data-dir", "/tmp/" + huge}, ": File name too long\n"}}) {
        e2e::GameRun run;
        auto r = run.startRaw(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_LT(r.stderrText.size(), 400u) << r.stderrText.substr(0, 400);
        EXPECT_TRUE(r.stderrText.ends_with(c.ending)) << r.stderrText.substr(0, 400);
    }
}

TEST(Program, HelpAndVersionExitZero) {
    e2e::GameRun run;
    EXPECT_EQ(run.startRaw({"--help"}).exitCode, 0);
    EXPECT_EQ(run.startRaw({"--version"}).exitCode, 0);
}

TEST(Program, ScriptWritesADumpAndEndsWithACleanQuit) {
    e2e::GameRun run;
    // The comment and the blank line must be skipped as no commands. There is no quit at the end:
    // running out of script is itself a clean end with exit code 0.
    run.script("# a comment\n\nwait 2\ndump " + run.path("d.json") + "\n");
    auto r = run.start({"--headless", "--fixed-step", "60"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto d = run.readJson("d.json");
    ASSERT_TRUE(d.is_object());
    for (const char* member : {"scene", "gameTime", "realFrames", "timeScale", "objects", "prefs", "log"})
        EXPECT_TRUE(d.contains(member)) << member;
    // The tolerance is three frames of 1/60 s, so the dump may fall a few frames after the wait
    // ends.
    EXPECT_NEAR(d["gameTime"].get<double>(), 2.0, 0.05);
    // Two seconds at 60 steps a second are 120 frames. It is a lower bound because frames may also
    // pass outside the wait.
    EXPECT_GE(d["realFrames"].get<int>(), 120);
    EXPECT_EQ(d["timeScale"].get<double>(), 1.0);
    EXPECT_FALSE(d["scene"].get<std::string>().empty());
    std::string log = e2e::readFile(run.dataDir() + "/log.txt");
    EXPECT_NE(log.find("Application quitting"), std::string::npos) << "the quit notification ran";
    auto prefs = run.prefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_TRUE(prefs.contains("GameData")) << "the quit notification saved the progress record";
}

// A script that must fail, the line to be blamed, counted from 1, and part of the reason given.
struct BadScript {
    std::string text;
    int line;
    std::string reason;
};

void PrintTo(const BadScript& s, std::ostream* os) { *os << "line " << s.line << ": " << s.reason; }

class FailingScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(FailingScript, ExitsThreeWithItsLineNumber) {
    e2e::GameRun run;
    run.script(GetParam().text);
    auto r = run.start({"--headless", "--fixed-step", "60"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.stderrText.find("script line " + std::to_string(GetParam().line) + ":"), std::string::npos)
        << r.stderrText;
    EXPECT_NE(r.stderrText.find(GetParam().reason), std::string::npos) << r.stderrText;
}

INSTANTIATE_TEST_SUITE_P(Scripts, FailingScript,
                         ::testing::Values(BadScript{"wait 0.1\n\nfly away\n", 3, "unknown command 'fly'"},
                                           BadScript{"until scene NoSuchScene 0.5\n", 1, "timed out"},
                                           BadScript{"until active NoSuchObject 0.2\n", 1, "timed out"},
                                           BadScript{"wait soon\n", 1, "'soon' is not a number of seconds"},
                                           BadScript{"press \"unclosed\n", 1, "unclosed quote"}));

TEST(Program, QuitCommandStopsTheScriptThere) {
    e2e::GameRun run;
    // "fly away" ends a script with exit code 3 when it is reached, so a 0 here proves that
    // nothing after quit is run or checked beforehand.
    run.script("wait 0.5\nquit\nfly away\n");
    auto r = run.start({"--headless", "--fixed-step", "60"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
}

TEST(Program, RunForEndsWithACleanQuit) {
    e2e::GameRun run;
    auto r = run.start({"--headless", "--fixed-step", "60", "--run-for", "1.5"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(e2e::readFile(run.dataDir() + "/log.txt").find("Application quitting"), std::string::npos);
}

TEST(Program, RunForEndingDuringAnUntilIsACleanQuit) {
    e2e::GameRun run;
    // The until would need 30 s to time out and fail with code 3, but the run is over after 1 s.
    // Being cut off while waiting must not count as a script failure.
    run.script("until scene NoSuchScene 30\nnever reached\n");
    auto r = run.start({"--headless", "--fixed-step", "60", "--run-for", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(e2e::readFile(run.dataDir() + "/log.txt").find("Application quitting"), std::string::npos);
}

// The process is spawned by hand because the test needs its pid while it is still running, to send
// the signal.
TEST(Program, TerminateSignalQuitsCleanly) {
    e2e::GameRun run;
    std::string dd = run.dataDir();
    std::vector<std::string> args{BR_GAME_BINARY, "--headless", "--data-dir", dd};
    std::vector<char*> cargs;
    // These pointers lead into the strings of args, so args must not be changed or destroyed
    // before the spawn. The list must end with a null pointer.
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    // posix_spawn returns the error number itself, so 0 is the one success value.
    ASSERT_EQ(posix_spawn(&pid, cargs[0], &fa, nullptr, cargs.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    // Once the records have been loaded (a quit before that saves nothing, rightly). The bounds
    // only stop a hung test: the checks are on the exit code and the files.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 12000 && e2e::readFile(dd + "/log.txt").find("No GameData Found") == std::string::npos; ++i) {
        // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended. That
        // call also reaps the child, after which the pid must not be signalled; the assertion
        // below stops the test first.
        if ((ended = waitpid(pid, &status, WNOHANG) == pid)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(ended) << "it ended before the signal";
    kill(pid, SIGTERM);
    for (int i = 0; i < 12000 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(WIFEXITED(status)) << "still running or killed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string log = e2e::readFile(dd + "/log.txt");
    // SIGTERM's default action would end the process at once, so these log lines show that the
    // program caught it and went through its normal quit.
    EXPECT_NE(log.find("Stop signal received"), std::string::npos);
    EXPECT_NE(log.find("Application quitting"), std::string::npos);
    EXPECT_TRUE(run.prefs().contains("GameData")) << "progress saved on the way out";
}

// The log and the analytics queue are the game's own files: a FIFO there must not hang the start
// (while the data directory is locked), and a link there must not lead the writes elsewhere.
TEST(Program, AFifoOrALinkAtTheLogOrTheQueueIsLeftAloneAndTheGamePlays) {
    struct Case {
        const char* file;
        bool fifo;  // else a link to a file outside
        const char* says;
    };
    for (const Case& c : {Case{"log.txt", true, "log.txt is a FIFO, not a regular file; logging to standard error"},
                          Case{"log.txt", false, "log.txt is a symbolic link, which is not followed"},
                          Case{"analytics.jsonl", true, "analytics.jsonl is a FIFO, not a regular file"},
                          Case{"analytics.jsonl", false, "analytics.jsonl is a symbolic link"}}) {
        SCOPED_TRACE(std::string(c.file) + (c.fifo ? " FIFO" : " link"));
        e2e::GameRun run;
        // The target is written in the FIFO cases too, so the check on its contents below holds
        // for each case.
        const std::string planted = run.dataDir() + "/" + c.file, target = run.path("precious.txt");
        std::ofstream(target) << "keep me\n";
        // Opening a FIFO for writing normally blocks until someone reads from it, and nobody does
        // here, so a plain open would hang the start.
        if (c.fifo)
            ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink(target, planted);
        run.script("until scene MainMenu 20\ndump " + run.path("d.json") + "\n");
        auto r = run.start(e2e::kHeadless, 60);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.says), std::string::npos) << r.stderrText;
        EXPECT_EQ(e2e::readFile(target), "keep me\n");
        EXPECT_TRUE(run.readJson("d.json").is_object()) << "the game played on";
    }
}

TEST(Program, ADamagedPreferenceFileIsKeptAsideAndTheGameStarts) {
    e2e::GameRun run;
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the game starts.
    std::ofstream(run.dataDir() + "/prefs.json") << "{\"GameData\": tru";
    run.script("wait 0.5\ndump " + run.path("d.json") + "\n");
    auto r = run.start({"--headless", "--fixed-step", "60"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    bool keptAside = false;
    // Only the start of the name is compared, which leaves the game free to add a suffix. The
    // contents must match the damaged text exactly.
    for (auto& f : std::filesystem::directory_iterator(run.dataDir()))
        if (f.path().filename().string().find("prefs.json.damaged") == 0) {
            keptAside = true;
            EXPECT_EQ(e2e::readFile(f.path().string()), "{\"GameData\": tru");
        }
    EXPECT_TRUE(keptAside);
}

}  // namespace

namespace {

TEST(Program, TheGamesOwnExitEndsTheScriptWithACleanQuit) {
    e2e::GameRun run;
    // The exit button alone does not quit: yesBtn is pressed after it. The last line is no
    // command, so a script that ran on past the quit would end with code 3.
    run.script(
        "until scene MainMenu 20\n"
        "press MainMenuHandler.ExitButtonClick\n"
        "wait 0.5\n"
        "press MainMenuHandler.yesBtn\n"
        "wait 2\n"
        "never reached\n");
    auto r = run.start(e2e::kHeadless);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(e2e::readFile(run.dataDir() + "/log.txt").find("Application quitting"), std::string::npos);
    EXPECT_TRUE(run.prefs().contains("GameData"));
}

}  // namespace
