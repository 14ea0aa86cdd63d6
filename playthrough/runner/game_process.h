#pragma once
// Runs the game as a child process with its output in files, and ends it if it runs past its
// time (a hung run must not hold up the others).
#include <string>
#include <vector>

namespace playthrough {

struct ProcessResult {
    int exitCode = -1;  // -1: killed, or it could not start
    bool timedOut = false;
    std::string startError;  // why it could not start
    double wallSeconds = 0.0;
};

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& stdoutPath,
                         const std::string& stderrPath, double timeoutSeconds);

}  // namespace playthrough
