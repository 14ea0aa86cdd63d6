#pragma once
// Starting a helper program (the desktop's URL opener) without a shell and without waiting for it.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace eng {

// Starts argv[0] (looked up on PATH) with exactly these arguments; no shell sees them. A reaper
// thread collects the exit status so no zombie is left behind. Returns the child's id, or nothing
// with `error` set when the program could not be started.
std::optional<pid_t> spawnDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace eng
