/*
 * Launches a program with posix_spawnp and leaves a detached thread to wait for its end. The
 * caller gets the process id as soon as the launch succeeds; the exit code comes later, on that
 * thread, through onExit.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/platform/detached_process.h"

extern char** environ;

namespace eng {

std::optional<pid_t> spawnDetached(const std::vector<std::string>& argv, std::string& error, ExitReport onExit,
                                   bool quiet) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program given";
        return std::nullopt;
    }
    std::vector<char*> args;
    // These pointers borrow the caller's strings, which need to last only until posix_spawnp
    // returns.
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child gets a fresh signal mask and default handlers, not the game's.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (quiet) {
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &files, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        // posix_spawnp returns its error number, so the text comes from rc and not from errno.
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return std::nullopt;
    }
    // The thread outlives this call, so it owns copies of what it uses.
    std::thread([pid, onExit = std::move(onExit)] {
        int status = 0;
        pid_t r = 0;
        while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        // A failed waitpid is reported as -1 too, like an end by signal.
        if (onExit) onExit(r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }).detach();
    return pid;
}

}  // namespace eng
