/*
 * Turns a finished exploring run into a verdict and leaves behind what is needed to play it again.
 * The verdict rests on two things in the run's folder: the game's error output, which is parsed
 * for fault lines, and the final dump, which is read only when the process ran through and no
 * unknown fault was found. The game must therefore have ended before judging starts. A failed
 * verdict points to the replay script, which is written by a separate call from the same plan.
 */
#include "playthrough/runner/explore_checks.h"

#include <filesystem>
#include <map>
#include <sstream>

#include "playthrough/runner/dump_view.h"

namespace fs = std::filesystem;

namespace playthrough {
namespace {

constexpr const char* kMarker = "invariant broken: ";
// Both name functions read this list, so it decides what `--known` accepts. The parser does not
// consult it: a fault of a check absent here is still reported.
constexpr const char* kInvariants[] = {"goal", "walls", "stuck", "fair-start", "hud", "texts"};

// A word of a shell command line, quoted when it needs to be.
std::string shellWord(const std::string& w) {
    // An empty word must reach the quoting below and become '', or the shell would drop the
    // argument.
    if (!w.empty() && w.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./=,") ==
                          std::string::npos)
        return w;
    std::string out = "'";
    // Single quotes have no escape inside them, so each one closes the string, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    for (char c : w) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string startPrefsPath(const RunPlan& plan) { return plan.dir + "/start-prefs.json"; }

}  // namespace

bool isInvariantName(const std::string& name) {
    for (const char* n : kInvariants)
        if (name == n) return true;
    return false;
}

std::string invariantNames() {
    std::string out;
    for (const char* n : kInvariants) out += (out.empty() ? "" : " ") + std::string(n);
    return out;
}

std::vector<BrokenInvariant> brokenInvariants(const std::string& gameOutput) {
    std::vector<BrokenInvariant> out;
    std::istringstream in(gameOutput);
    std::string line;
    while (std::getline(in, line)) {
        // The log's own line; the closing summary quotes the first one again.
        if (line.rfind(kMarker, 0) != 0) continue;
        const std::string rest = line.substr(std::string(kMarker).size());
        // The first ": " ends the check's name, so the description may hold more of them: "hud: a:
        // b" gives "hud" and "a: b".
        const size_t colon = rest.find(": ");
        if (colon == std::string::npos) continue;
        out.push_back({rest.substr(0, colon), rest.substr(colon + 2)});
    }
    return out;
}

std::string levelOutcome(const Json& finalDump) {
    if (anyActive(finalDump, "LevelCompletePanel")) return "won";
    if (anyActive(finalDump, "LevelFailed")) return "lost";
    return "open";
}

std::string replayScriptPath(const RunPlan& plan) { return plan.dir + "/replay.sh"; }

void writeReplay(const RunPlan& plan, const GameSettings& game) {
    writeText(startPrefsPath(plan), plan.seededPrefs);
    // Only the data directory differs from the judged run, so a replay does not touch the data
    // that run left.
    RunPlan fresh = plan;
    fresh.dataDir = plan.dir + "/replay-data";
    std::string command;
    for (const std::string& w : gameCommandLine(fresh, game)) command += (command.empty() ? "" : " ") + shellWord(w);
    // Clearing the directory first makes every replay start from the same stored progress. `exec`
    // hands the game's exit code to the caller, and "$@" passes on extra options.
    writeText(replayScriptPath(plan), "#!/bin/sh\n# Plays " + plan.name +
                                          " of the exploring pass again, from the progress it started with.\nset -e\n"
                                          "rm -rf " +
                                          shellWord(fresh.dataDir) + "\nmkdir -p " + shellWord(fresh.dataDir) +
                                          "\ncp " + shellWord(startPrefsPath(plan)) + " " +
                                          shellWord(fresh.dataDir + "/prefs.json") + "\nexec " + command + " \"$@\"\n");
    fs::permissions(replayScriptPath(plan), fs::perms::owner_exec | fs::perms::group_exec, fs::perm_options::add);
}

std::string replayCommand(const RunPlan& plan) {
    return "scripts/playthrough --explore " + std::to_string(plan.levelIndex + 1) + " --mode " + modeName(plan.mode) +
           " --seed " + std::to_string(plan.exploreSeed);
}

RunOutcome judgeExplore(const RunPlan& plan, const ProcessResult& r, const GameSettings& game,
                        const std::string& displayRoot) {
    const std::vector<BrokenInvariant> broken = brokenInvariants(readText(plan.dir + "/stderr.txt"));
    std::vector<BrokenInvariant> faults;
    std::map<std::string, int> known;
    for (const BrokenInvariant& b : broken) {
        if (game.knownChecks.count(b.check))
            ++known[b.check];
        else
            faults.push_back(b);
    }
    RunOutcome out;
    out.wallSeconds = r.wallSeconds;
    // Exit code 3 with invariants broken is the checks' own verdict; anything else is the run's.
    const bool ranThrough = r.exitCode == 0 || (r.exitCode == 3 && !broken.empty());
    // Exit code 3 with only known faults also counts as having run through, so such a run can
    // still pass below.
    if (!ranThrough) {
        out = describeFailure(plan, r, displayRoot);
    } else if (!faults.empty()) {
        out.summary = "invariant broken: " + faults.front().check + ": " + faults.front().what;
        for (size_t i = 1; i < faults.size(); ++i)
            out.details.push_back("also broken: " + faults[i].check + ": " + faults[i].what);
    } else {
        std::string error;
        auto final = readJsonFile(plan.finalDump, error);
        if (!final) {
            out.summary = "the script ended without its final dump: " + error;
        } else {
            out.passed = true;
            out.gameSeconds = final->value("gameTime", 0.0);
            out.summary = levelOutcome(*final);
        }
        // A level won with two known hud faults reads "won (known: hud x2)".
        for (auto& [check, n] : known) out.summary += " (known: " + check + " x" + std::to_string(n) + ")";
        if (out.passed) return out;
    }
    out.details.push_back("seed " + std::to_string(plan.exploreSeed) + ", window " + plan.window + ", advert fill " +
                          (plan.adFill > 0 ? "1" : "0") + "; replay: " + replayCommand(plan));
    out.details.push_back("or: " + shownPath(replayScriptPath(plan), displayRoot) +
                          " (the script: " + shownPath(plan.scriptPath, displayRoot) + ")");
    return out;
}

}  // namespace playthrough
