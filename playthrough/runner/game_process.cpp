/*
 * Starts a child program with posix_spawn, its input from /dev/null and its output in two files,
 * then polls until it ends or its time runs out. One clock reading taken at the start serves both
 * the timeout test and the reported wall time. A failed start or a lost child is told through
 * startError, not by an exception.
 */
#include "playthrough/runner/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace playthrough {

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& stdoutPath,
                         const std::string& stderrPath, double timeoutSeconds) {
    ProcessResult result;
    const auto started = std::chrono::steady_clock::now();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // These pointers borrow the strings in argv, and the closing null marks the end of the list
    // for posix_spawn.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does no PATH search, so argv[0] must be a usable path. It returns the error
    // number instead of setting errno, which is why strerror gets rc.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.startError = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return result;
    }
    int status = 0;
    for (;;) {
        // With WNOHANG a running child gives 0, and the loop sleeps 20 ms before asking again.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            result.startError = std::string("lost the game process: ") + std::strerror(errno);
            return result;
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (elapsed > timeoutSeconds) {
            // Ask first (a clean quit stores what there is to see), then insist.
            kill(pid, SIGTERM);
            bool reaped = false;
            // Fifty waits of 100 ms give the child about 5 seconds to quit by itself.
            for (int i = 0; i < 50 && !reaped; ++i) {
                reaped = waitpid(pid, &status, WNOHANG) == pid;
                if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (!reaped) {
                kill(pid, SIGKILL);
                // SIGKILL cannot be ignored, so this wait may block; it collects the child so that
                // no zombie stays behind.
                waitpid(pid, &status, 0);
            }
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A child ended by a signal, or by the timeout, keeps the exit code -1.
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace playthrough
