#pragma once
// Runs the game as a separate process with an automation script, for whole-program tests.
//
//   e2e::GameRun run;                        // a fresh data directory
//   auto r = run.script("wait 1\ndump " + run.path("d.json") + "\n").start({"--headless"});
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
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

// exitCode also stays -1 when the program could not be started or was ended by a signal; timedOut
// sets the kill at the deadline apart from these.
struct RunResult {
    int exitCode = -1;  // the program's exit code; -1 when it had to be killed
    bool timedOut = false;
    std::string stderrText;
};

// A file that cannot be opened gives an empty string, which readJson and prefs then turn into a
// discarded JSON value.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The script from the first scene to level `index` (0-based) of `mode` (0 normal, 1 hard) with
// its objective panel up: the menus, the level's button and the story intro skipped. Its level
// must be open in the stored progress.
inline std::string toLevelScript(int index, int mode = 0) {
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
           "until scene GamePlay 30\n"
           "wait 0.2\n"
           "press SatrtVideoHandler.Skip\n"
           "until active ObjectivePanel 5\n";
}

class GameRun {
public:
    GameRun() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "br-e2e-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer with its
        // own terminating null.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
        root_ = buf.data();
        std::filesystem::create_directories(dataDir());
    }
    ~GameRun() {
        // Setting BR_KEEP_E2E to any value, even an empty one, keeps the directory for inspection.
        if (!std::getenv("BR_KEEP_E2E")) std::filesystem::remove_all(root_);
    }
    // A copy would share the directory, and the first of the two to be destroyed would delete it
    // under the other.
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    std::string dataDir() const { return root_ + "/data"; }
    std::string path(const std::string& name) const { return root_ + "/" + name; }

    GameRun& script(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before start can run.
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
    // Passes the given arguments alone: no data directory, and no script even if one was set.
    RunResult startRaw(std::vector<std::string> args, int timeoutSeconds = 60) const {
        args.insert(args.begin(), BR_GAME_BINARY);
        return exec(args, timeoutSeconds);
    }

    nlohmann::json readJson(const std::string& name) const {
        std::string text = readFile(path(name));
        // With exceptions off, bad or empty text gives a discarded value, for which is_object is
        // false.
        return nlohmann::json::parse(text, nullptr, false);
    }
    // The preference store as the game left it.
    nlohmann::json prefs() const { return nlohmann::json::parse(readFile(dataDir() + "/prefs.json"), nullptr, false); }
    void writePrefs(const nlohmann::json& prefs) const {
        std::ofstream(dataDir() + "/prefs.json", std::ios::binary | std::ios::trunc) << prefs.dump();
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
        // The pointers borrow from args, which outlives the spawn call; the list must end with a
        // null.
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
            // WNOHANG returns at once while the child runs, which lets the loop check the deadline
            // about every 10 ms.
            pid_t w = waitpid(pid, &status, WNOHANG);
            if (w == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // Reaps the killed child, so no zombie remains and its stderr is complete before
                // it is read.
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

    std::string root_;
    bool hasScript_ = false;
};

}  // namespace e2e
