// Saves and inputs that survive anything: quits before the first frame, odd files in the data
// directory, signals at awkward moments, two games on one data directory, saves that fail.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include "tests/support/game_run.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bounds for a process to start, reach a state or end. They only stop a hung test: every check
// judges by state and exit code, so they are far beyond what a busy machine running a sanitizer
// build could need.
constexpr int kStartSeconds = 120;
constexpr int kEndSeconds = 120;

// Polls until `ready` holds; false when it did not within `seconds`.
bool waitFor(const std::function<bool()>& ready, double seconds = kStartSeconds) {
    for (auto deadline = Clock::now() + std::chrono::duration<double>(seconds); !ready();) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The game has opened its log: its signal handlers are in place.
bool logStarted(const e2e::GameRun& run) {
    return e2e::readFile(run.dataDir() + "/log.txt").find("Banger Rescue") != std::string::npos;
}

const std::string kProgress =
    R"({"LevelCompletedM0":3,"LevelCompletedM1":0,"Coins":750,"TotalScores":0,"PlayerName":"","SetPlayerName":false,"FirstTime":false})";
const std::string kFlags =
    R"({"FirstLoading":true,"MainMenu":true,"LevelSelection":false,"CharacterSelection":false,"GarageSelection":false,"ModeSelection":false})";

void seedProgress(const e2e::GameRun& run) { run.writePrefs({{"GameData", kProgress}, {"AnalyticsData", kFlags}}); }

// The game as a child process that a test can signal while it runs. Standard error goes to a pipe,
// so a limit on file sizes given to the child does not touch it.
class Child {
public:
    // noFileWrites: RLIMIT_FSIZE 0, so every write to a file fails, as on a full disk.
    // stdinPipe: standard input is a pipe that stays open and empty until the child ends.
    explicit Child(std::vector<std::string> args, bool noFileWrites = false, bool stdinPipe = false) {
        args.insert(args.begin(), BR_GAME_BINARY);
        int err[2], in[2] = {-1, -1};
        if (::pipe(err) != 0 || (stdinPipe && ::pipe(in) != 0)) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(err[1], 2);
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(stdinPipe ? in[0] : null, 0);
            ::dup2(null, 1);
            ::close(err[0]);
            if (stdinPipe) ::close(in[1]);
            if (noFileWrites) {
                ::signal(SIGXFSZ, SIG_IGN);  // a refused write fails with EFBIG instead of killing
                rlimit none{0, 0};
                ::setrlimit(RLIMIT_FSIZE, &none);
            }
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(err[1]);
        if (stdinPipe) {
            ::close(in[0]);
            stdinFd_ = in[1];
        }
        errFd_ = err[0];
        reader_ = std::thread([this] {
            char buf[4096];
            for (ssize_t n; (n = ::read(errFd_, buf, sizeof buf)) > 0;) stderr_.append(buf, static_cast<size_t>(n));
        });
    }
    ~Child() {
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            wait(10);
        }
        if (reader_.joinable()) reader_.join();
        ::close(errFd_);
        if (stdinFd_ >= 0) ::close(stdinFd_);
    }

    void signal(int sig) { ::kill(pid_, sig); }
    bool running() {
        if (reaped_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            reap(status);
            return false;
        }
        return true;
    }
    // The exit code, or -1 when it did not end within `seconds` (it is then left running).
    int wait(double seconds) {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (running()) {
            if (Clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return exitCode_;
    }
    std::string stderrText() {
        if (reaped_ && reader_.joinable()) reader_.join();
        return stderr_;
    }

private:
    void reap(int status) {
        reaped_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t pid_ = -1;
    int errFd_ = -1;
    int stdinFd_ = -1;
    bool reaped_ = false;
    int exitCode_ = -1;
    std::thread reader_;
    std::string stderr_;
};

// A server that takes connections and never answers, as a stalled configuration server does.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (client_ >= 0) ::close(client_);
        ::close(fd_);
    }
    // Waits for the game to connect (it is then inside the download) and keeps the connection
    // open, unanswered.
    bool waitForConnection(double seconds) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(seconds * 1000)) != 1) return false;
        client_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        return client_ >= 0;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.json"; }

private:
    int fd_ = -1;
    int client_ = -1;
    int port_ = 0;
};

std::vector<std::string> gameArgs(const e2e::GameRun& run, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--headless", "--data-dir", run.dataDir()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

void expectStoredProgressUntouched(const e2e::GameRun& run) {
    auto prefs = run.prefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("GameData", ""), kProgress);
    EXPECT_EQ(prefs.value("AnalyticsData", ""), kFlags);
}

// ---- a quit before the first frame ----------------------------------------------------------

TEST(Saves, AQuitBeforeTheFirstFrameKeepsTheStoredProgress) {
    for (const char* script : {"", "# comments only\n\n# nothing else\n", "quit\nwait 5\n"}) {
        SCOPED_TRACE(std::string("script: \"") + script + "\"");
        e2e::GameRun run;
        seedProgress(run);
        run.script(script);
        auto r = run.start({"--headless", "--fixed-step", "60"});
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        expectStoredProgressUntouched(run);
    }
}

TEST(Saves, AStopSignalDuringAStalledConfigurationDownloadQuitsAtOnceAndKeepsTheProgress) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        e2e::GameRun run;
        seedProgress(run);
        SilentServer server;
        Child game(gameArgs(run, {"--ads-config-url", server.url()}));
        ASSERT_TRUE(server.waitForConnection(kStartSeconds)) << game.stderrText();  // inside the 4 s download
        game.signal(sig);
        EXPECT_EQ(game.wait(kEndSeconds), 0) << game.stderrText();
        // The transfer gave up on the stop, not on its 4 s time-out.
        EXPECT_NE(game.stderrText().find("config.json failed: stopped"), std::string::npos) << game.stderrText();
        expectStoredProgressUntouched(run);
    }
}

// ---- the preference file --------------------------------------------------------------------

TEST(Saves, ANumberOutOfRangeIsDamageTheGameStartsAndTheFileIsKeptAside) {
    e2e::GameRun run;
    std::ofstream(run.dataDir() + "/prefs.json") << R"({"x":1e400})";
    run.script("wait 0.5\n");
    auto r = run.start({"--headless", "--fixed-step", "60"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    int kept = 0;
    for (auto& f : fs::directory_iterator(run.dataDir()))
        if (f.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) {
            ++kept;
            EXPECT_EQ(e2e::readFile(f.path().string()), R"({"x":1e400})");
        }
    EXPECT_EQ(kept, 1);
}

TEST(Saves, AStrayMemberCostsOnlyItselfAndTheProgressShows) {
    e2e::GameRun run;
    run.writePrefs(
        {{"GameData", R"({"LevelCompletedM0":2,"Coins":900,"FirstTime":false})"}, {"music_enabled_key", false}});
    run.script("wait 2\ndump " + run.path("d.json") + "\n");
    auto r = run.start({"--headless", "--fixed-step", "60"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto stored = nlohmann::json::parse(run.prefs().value("GameData", "null"));
    EXPECT_EQ(stored.value("Coins", 0), 900);
    EXPECT_EQ(stored.value("LevelCompletedM0", 0), 2);
    EXPECT_NE(e2e::readFile(run.dataDir() + "/log.txt").find("member \"music_enabled_key\" is a boolean"),
              std::string::npos);
}

struct OddFile {
    const char* name;
    const char* file;
    std::function<void(const std::string&)> plant;
};

TEST(Saves, WhatStandsInPlaceOfAFileNeverHangsTheStart) {
    const auto fifo = [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const auto endless = [](const std::string& p) { fs::create_symlink("/dev/zero", p); };
    const OddFile cases[] = {
        {"a FIFO as the preference file", "prefs.json", fifo}, {"a FIFO as the settings file", "settings.json", fifo},
        {"a FIFO as the fill file", "ads_fill.json", fifo},    {"an endless settings file", "settings.json", endless},
        {"an endless fill file", "ads_fill.json", endless},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::GameRun run;
        c.plant(run.dataDir() + "/" + c.file);
        run.script("wait 1\n");
        auto r = run.start({"--headless", "--fixed-step", "60"}, kEndSeconds);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.file), std::string::npos) << "the log names the file: " << r.stderrText;
    }
}

// ---- saves that fail ------------------------------------------------------------------------

TEST(Saves, AFinalSaveThatFailsEndsInANonZeroExitAndAMessage) {
    e2e::GameRun run;
    // A first launch: the first-launch reset changes the record, so the quit has something to save.
    run.writePrefs({{"GameData", R"({"Coins":5,"FirstTime":true})"}});
    const std::string before = e2e::readFile(run.dataDir() + "/prefs.json");
    // The first-loading event at 3 s saves the analytics flags during the run, the quit saves again.
    Child game(gameArgs(run, {"--fixed-step", "60", "--run-for", "5"}), /*noFileWrites=*/true);
    int code = game.wait(kEndSeconds);
    EXPECT_NE(code, 0) << game.stderrText();
    EXPECT_NE(code, -1) << "it ended";
    EXPECT_NE(game.stderrText().find("banger-rescue: progress could not be saved"), std::string::npos)
        << game.stderrText();
    EXPECT_NE(game.stderrText().find("Notice shown: progress cannot be saved"), std::string::npos)
        << "the player was told on screen: " << game.stderrText();
    EXPECT_EQ(e2e::readFile(run.dataDir() + "/prefs.json"), before) << "the old file is whole";
}

// ---- two games on one data directory --------------------------------------------------------

TEST(Saves, ASecondGameOnTheSameDataDirectorySaysSoAndLeavesTheFirstAlone) {
    e2e::GameRun run;
    seedProgress(run);
    // Far longer than the test: the first game holds the directory until the signal ends it.
    std::ofstream(run.path("long.txt")) << "wait 86400\n";
    Child first(gameArgs(run, {"--script", run.path("long.txt")}));
    ASSERT_TRUE(waitFor([&] { return logStarted(run); })) << "the first game did not start";
    const std::string firstLog = e2e::readFile(run.dataDir() + "/log.txt");

    auto second = run.startRaw(gameArgs(run, {"--fixed-step", "60", "--run-for", "1"}), kEndSeconds);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.stderrText.find("another copy of the game is already using the data directory"), std::string::npos)
        << second.stderrText;
    EXPECT_EQ(std::count(second.stderrText.begin(), second.stderrText.end(), '\n'), 1) << second.stderrText;
    EXPECT_EQ(e2e::readFile(run.dataDir() + "/log.txt").rfind(firstLog, 0), 0u) << "the first game's log is whole";

    ASSERT_TRUE(first.running());
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(kEndSeconds), 0) << first.stderrText();
    auto again = run.startRaw(gameArgs(run, {"--fixed-step", "60", "--run-for", "0.5"}), kEndSeconds);
    EXPECT_EQ(again.exitCode, 0) << "the lock went with the first game: " << again.stderrText;
}

// ---- signals and the script runner ----------------------------------------------------------

TEST(Saves, AStopSignalDuringUntilIsACleanQuit) {
    e2e::GameRun run;
    seedProgress(run);
    // The first dump shows the script under way; the next line waits far longer than the test.
    std::ofstream(run.path("until.txt")) << "dump " << run.path("started.json")
                                         << "\nuntil scene NoSuchScene 86400\ndump " << run.path("never.json") << "\n";
    Child game(gameArgs(run, {"--script", run.path("until.txt")}));
    ASSERT_TRUE(waitFor([&] { return fs::exists(run.path("started.json")) || !game.running(); }));
    ASSERT_TRUE(game.running()) << game.stderrText();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(kEndSeconds), 0) << game.stderrText();
    EXPECT_FALSE(fs::exists(run.path("never.json"))) << "the script stopped at the quit";
}

TEST(Saves, AStopSignalWhileTheScriptIsReadFromStandardInputIsACleanQuit) {
    e2e::GameRun run;
    seedProgress(run);
    Child game(gameArgs(run, {"--script", "-"}), /*noFileWrites=*/false, /*stdinPipe=*/true);
    // The log opens before the script is read, and standard input stays open and empty.
    ASSERT_TRUE(waitFor([&] { return logStarted(run) || !game.running(); }));
    ASSERT_TRUE(game.running()) << "still waiting for its script: " << game.stderrText();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(kEndSeconds), 0) << "the read saw the signal: " << game.stderrText();
    expectStoredProgressUntouched(run);
}

TEST(Saves, AVeryLongWaitRunsFramesUntilStopped) {
    e2e::GameRun run;
    // The longest wait a script may ask for: a day.
    std::ofstream(run.path("wait.txt")) << "dump " << run.path("before.json") << "\nwait 86400\ndump "
                                        << run.path("after.json") << "\n";
    Child game(gameArgs(run, {"--fixed-step", "60", "--script", run.path("wait.txt")}));
    ASSERT_TRUE(waitFor([&] { return fs::exists(run.path("before.json")) || !game.running(); }));
    // A wait that ended at once would have written the second dump and quit a moment later.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(game.running()) << "the wait did not end early: " << game.stderrText();
    EXPECT_FALSE(fs::exists(run.path("after.json")));
    game.signal(SIGINT);
    EXPECT_EQ(game.wait(kEndSeconds), 0) << game.stderrText();
}

TEST(Saves, ScriptsThatAreNotFilesAndDumpsThatCannotBeWrittenFailTheRun) {
    struct Case {
        const char* name;
        std::string scriptPath;
        std::string scriptText;  // written to scriptPath when not empty
        std::string reason;
    };
    e2e::GameRun run;
    fs::create_directory(run.path("scripts"));
    // A regular file one byte over the 16 MiB cap (sparse, so it costs no disk).
    {
        std::ofstream(run.path("huge.txt")) << "wait 1\n";
        fs::resize_file(run.path("huge.txt"), 16 * 1024 * 1024 + 1);
    }
    const Case cases[] = {
        {"a directory", run.path("scripts"), "", "is a directory"},
        {"an endless device", "/dev/zero", "", "is a character device"},
        {"a file over the size cap", run.path("huge.txt"), "", "is too large"},
        {"a dump into a missing directory", run.path("dump.txt"), "dump " + run.path("no/such/dir/d.json") + "\n",
         "script line 1: dump: cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.scriptText.empty()) std::ofstream(c.scriptPath) << c.scriptText;
        auto r = run.startRaw(gameArgs(run, {"--fixed-step", "60", "--script", c.scriptPath}), kEndSeconds);
        EXPECT_EQ(r.exitCode, 3) << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.reason), std::string::npos) << r.stderrText;
    }
}

}  // namespace
