#pragma once
// Judging an exploring run: the game checked its invariants after every frame and wrote each
// fault as "invariant broken: CHECK: what"; a fault of a check not taken as known fails the run.
// A failed run names the seed and the ways to replay it.
#include <string>
#include <vector>

#include "playthrough/runner/game_process.h"
#include "playthrough/runner/run_execution.h"
#include "playthrough/runner/run_plan.h"

namespace playthrough {

struct BrokenInvariant {
    std::string check;  // "goal", "walls", "stuck", "fair-start", "hud", "texts"
    std::string what;
};

// The invariants the game checks: "goal walls stuck fair-start hud texts".
bool isInvariantName(const std::string& name);
std::string invariantNames();

// The faults in the game's output, in the order it reported them.
std::vector<BrokenInvariant> brokenInvariants(const std::string& gameOutput);

// How the level stood at the end: "won", "lost" or "open" (from the final dump).
std::string levelOutcome(const Json& finalDump);

// The replay of a run: its folder's replay.sh starts the game on a fresh copy of the run's data
// directory with the same script and options.
std::string replayScriptPath(const RunPlan& plan);
void writeReplay(const RunPlan& plan, const GameSettings& game);
// The runner's command line that draws and plays the run again.
std::string replayCommand(const RunPlan& plan);

RunOutcome judgeExplore(const RunPlan& plan, const ProcessResult& r, const GameSettings& game,
                        const std::string& displayRoot);

}  // namespace playthrough
