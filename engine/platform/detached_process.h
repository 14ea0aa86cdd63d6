#pragma once
// Starting a helper program (the desktop's URL opener) without a shell and without waiting for it.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Called on the reaper thread with the child's exit code (-1 when a signal ended it).
using ExitReport = std::function<void(int exitCode)>;

// Starts argv[0] (looked up on PATH) with exactly these arguments; no shell sees them. A reaper
// thread collects the exit status so no zombie is left behind and hands it to `onExit` (if any).
// With `quiet`, the child's standard output and error go to /dev/null, so its messages do not
// mix with the game's. Returns the child's id, or nothing with `error` set when the program
// could not be started.
std::optional<pid_t> spawnDetached(const std::vector<std::string>& argv, std::string& error, ExitReport onExit = {},
                                   bool quiet = false);

}  // namespace eng
