#include "tests/support/x_display.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace eng::test {
namespace {

struct State {
    bool tried = false;
    bool ok = false;
    std::string reason;
    pid_t server = 0;
    ~State() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
};

State& state() {
    static State s;
    return s;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Starts Xvfb on :n; true once its socket appears.
bool startOn(int n, State& s) {
    const std::string display = ":" + std::to_string(n);
    if (exists("/tmp/.X" + std::to_string(n) + "-lock") || exists("/tmp/.X11-unix/X" + std::to_string(n))) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        s.reason = "Xvfb could not be started";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // exited: display taken, try another
        if (exists("/tmp/.X11-unix/X" + std::to_string(n))) {
            s.server = pid;
            setenv("DISPLAY", display.c_str(), 1);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    s.reason = "Xvfb did not come up within 10 s";
    return false;
}

}  // namespace

bool XDisplay::available() {
    State& s = state();
    if (s.tried) return s.ok;
    s.tried = true;
    // Keep mesa's software driver mapped until exit so that leak reports can name it (and the
    // suppressions below can match it) instead of showing an unloaded module.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    if (const char* d = std::getenv("DISPLAY"); d && *d) return s.ok = true;
    // Start from a number derived from the pid so parallel test programs rarely collide.
    const int base = 200 + int(getpid() % 500);
    for (int i = 0; i < 20 && !s.ok; ++i) s.ok = startOn(base + i, s);
    if (!s.ok && s.reason.empty()) s.reason = "no free display number for Xvfb";
    return s.ok;
}

const std::string& XDisplay::reason() { return state().reason; }

}  // namespace eng::test

// Under the leak checker: what the system's GL driver, X, D-Bus and SDL keep for the life of the
// process is theirs, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\nleak:libX11.so\nleak:libSDL2\nleak:libglapi.so\n";
}
