#pragma once
// Runs the game as a separate process with an automation script, for whole-program tests and the
// start-up benchmark, with the scripts that bring a run to a level and the data-directory files
// (stored progress, a changed level table) such runs start from.
//
//   e2e::GameRun run;                        // a fresh data directory
//   auto r = run.script("wait 1\n" + run.dump("d.json")).start(e2e::kHeadless);
//   EXPECT_EQ(r.exitCode, 0);
//   auto dump = run.readJson("d.json");
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/state_dump.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace e2e {

struct RunResult {
    int exitCode = -1;  // the program's exit code; -1 when it had to be killed
    bool timedOut = false;
    std::string stderrText;
};

using testsupport::readFile;

// Headless at a fixed 60 Hz step, no advert filling: a run replays exactly and nothing covers
// the screen it is about.
inline const std::vector<std::string> kHeadless{"--headless", "--fixed-step", "60", "--ad-fill", "0"};

// The script from the first scene to the first frame of level `index` (0-based) of `mode` (0
// normal, 1 hard), its story intro playing. Its level must be open in the stored progress.
inline std::string toGamePlayScript(int index, int mode = 0) {
    return "until scene MainMenu 15\n"
           "press MainMenuHandler.PlayBtn\n"
           "until scene ModSelection 7\n"
           "press ModHandler.SelectMod " +
           std::to_string(mode) +
           "\n"
           "until scene LevelSelection 3\n"
           "press LevelHandler.ChangeLevel " +
           std::to_string(index) +
           "\n"
           "until scene GamePlay 30\n";
}

// As toGamePlayScript, on to the level's objective panel: the story intro skipped.
inline std::string toLevelScript(int index, int mode = 0) {
    return toGamePlayScript(index, mode) +
           "wait 0.2\n"
           "press SatrtVideoHandler.Skip\n"
           "until active ObjectivePanel 5\n";
}

// As toGamePlayScript, on to the level's first frame of play: the intro skipped at once, the
// objective read and confirmed, the player up.
inline std::string toPlayScript(int index, int mode = 0) {
    return toGamePlayScript(index, mode) +
           "press SatrtVideoHandler.Skip\n"
           "until active ObjectivePanel 10\n"
           "wait 1.5\n"
           "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
           "until active Player 10\n";
}

class GameRun {
public:
    GameRun() { std::filesystem::create_directories(dataDir()); }
    ~GameRun() {
        if (std::getenv("BR_KEEP_E2E")) root_.keep();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    std::string dataDir() const { return root_ / "data"; }
    std::string path(const std::string& name) const { return root_ / name; }
    // The script line that writes a state dump to path(name).
    std::string dump(const std::string& name) const { return "dump " + path(name) + "\n"; }

    GameRun& script(const std::string& text) {
        std::ofstream(path("script.txt"), std::ios::binary | std::ios::trunc) << text;
        hasScript_ = true;
        return *this;
    }

    // Runs the game with --data-dir and --script (when set) added; kills it after `timeoutSeconds`.
    RunResult start(std::vector<std::string> args, int timeoutSeconds = 120) const {
        std::vector<std::string> argv{BR_GAME_BINARY, "--data-dir", dataDir()};
        if (hasScript_) {
            argv.push_back("--script");
            argv.push_back(path("script.txt"));
        }
        argv.insert(argv.end(), args.begin(), args.end());
        return exec(argv, timeoutSeconds);
    }
    RunResult startRaw(std::vector<std::string> args, int timeoutSeconds = 60) const {
        args.insert(args.begin(), BR_GAME_BINARY);
        return exec(args, timeoutSeconds);
    }

    nlohmann::json readJson(const std::string& name) const {
        std::string text = readFile(path(name));
        return nlohmann::json::parse(text, nullptr, false);
    }
    // The preference store as the game left it.
    nlohmann::json prefs() const { return nlohmann::json::parse(readFile(dataDir() + "/prefs.json"), nullptr, false); }
    void writePrefs(const nlohmann::json& prefs) const {
        std::ofstream(dataDir() + "/prefs.json", std::ios::binary | std::ios::trunc) << prefs.dump();
    }
    // Stored progress with the first `normal` + 1 levels of normal mode and `hard` + 1 of hard mode
    // open (14: every level), no coins, the first-launch story seen.
    void openLevels(int normal = 14, int hard = 14) const {
        writePrefs(
            {{"GameData",
              "{\"LevelCompletedM0\":" + std::to_string(normal) + ",\"LevelCompletedM1\":" + std::to_string(hard) +
                  R"(,"Coins":0,"TotalScores":0,"PlayerName":"","SetPlayerName":false,"FirstTime":false})"}});
    }
    // The shipped level table changed by `change`, as the data directory's levels.json, which the
    // game plays instead.
    void writeLevelTable(const std::function<void(nlohmann::json&)>& change) const {
        std::ifstream in(std::string(BR_SOURCE_DIR) + "/content/data/levels.json");
        nlohmann::json table = nlohmann::json::parse(in);
        change(table);
        std::ofstream(dataDir() + "/levels.json") << table.dump(2);
    }

private:
    RunResult exec(const std::vector<std::string>& args, int timeoutSeconds) const {
        RunResult r;
        std::string errPath = path("stderr.txt");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        std::vector<char*> cargs;
        for (auto& a : args) cargs.push_back(const_cast<char*>(a.c_str()));
        cargs.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, cargs[0], &fa, nullptr, cargs.data(), environ) != 0) {
            posix_spawn_file_actions_destroy(&fa);
            r.stderrText = "could not start " + args[0];
            return r;
        }
        posix_spawn_file_actions_destroy(&fa);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        int status = 0;
        for (;;) {
            pid_t w = waitpid(pid, &status, WNOHANG);
            if (w == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                r.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!r.timedOut && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        r.stderrText = readFile(errPath);
        return r;
    }

    testsupport::TempDir root_{"br-e2e"};
    bool hasScript_ = false;
};

}  // namespace e2e
