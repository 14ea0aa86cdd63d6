#pragma once
// Carries out one planned run: prepares its folder and data directory, runs the game on the
// composed script, and judges the outcome.
#include <set>
#include <string>
#include <vector>

#include "playthrough/runner/dump_view.h"
#include "playthrough/runner/run_plan.h"

namespace playthrough {

struct GameSettings {
    std::string binary;
    unsigned seed = 1;
    double levelTimeoutSeconds = 600;  // wall-clock limit of one level run
    double longTimeoutSeconds = 3600;  // of a long run
    bool checkRepeat = false;          // run twice and require the same final dump
    // Explore runs: the invariants whose faults are reported as known and do not fail the run.
    std::set<std::string> knownChecks;
};

struct RunOutcome {
    bool passed = false;
    std::string summary;               // one line: how it ended
    std::vector<std::string> details;  // for a failure: where it stopped and what the game showed
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

struct ProcessResult;

// Files of a run's folder.
std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);  // throws when it cannot
// `path` relative to `root` when it lies below it.
std::string shownPath(const std::string& path, const std::string& root);

// Why the game stopped before the end of the script, and what it last showed.
RunOutcome describeFailure(const RunPlan& plan, const ProcessResult& r, const std::string& displayRoot);

// The game's command line for a run.
std::vector<std::string> gameCommandLine(const RunPlan& plan, const GameSettings& game);

// `displayRoot`: paths of walkthrough files are shown relative to it.
RunOutcome executeRun(const RunPlan& plan, const GameSettings& game, const std::string& displayRoot);

// Where two dumps first differ ("objects/Player/position"); "" when they are equal.
std::string firstDifference(const Json& a, const Json& b, const std::string& at = "");

}  // namespace playthrough
