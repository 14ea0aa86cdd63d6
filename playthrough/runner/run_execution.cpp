/*
 * Plays a planned run through the game process and turns what it leaves on disk into a pass or a
 * reason for failing. executeRun is the way in: it rebuilds the run's folder, starts the game on
 * the composed script, then reads back the exit code, the stderr log and the JSON dumps. The steps
 * share no memory, only the paths in the plan, so each play needs a freshly prepared folder.
 * Explore runs are judged elsewhere. With checkRepeat, a passed run is played a second time and
 * both final dumps are compared.
 */
#include "playthrough/runner/run_execution.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "playthrough/runner/dump_view.h"
#include "playthrough/runner/explore_checks.h"
#include "playthrough/runner/game_process.h"
#include "playthrough/runner/run_checks.h"

namespace fs = std::filesystem;

namespace playthrough {

// A file that cannot be opened reads as empty text rather than an error, so a failure can still be
// described when the game left no log.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Falls back to the full path when the relative one would climb out of the root: with root /a,
// /a/b/c shows as b/c, while /x would give ../x and stays /x.
std::string shownPath(const std::string& path, const std::string& root) {
    if (root.empty()) return path;
    std::error_code ec;
    fs::path rel = fs::relative(path, root, ec);
    if (ec || rel.empty() || rel.string().rfind("..", 0) == 0) return path;
    return rel.string();
}

// "banger-rescue: script line 42: goto: ..." → 42 and the reason.
namespace {

bool scriptFailure(const std::string& stderrText, int& line, std::string& reason) {
    const std::string marker = "banger-rescue: script line ";
    size_t at = stderrText.rfind(marker);
    if (at == std::string::npos) return false;
    size_t end = stderrText.find('\n', at);
    std::string rest =
        stderrText.substr(at + marker.size(), end == std::string::npos ? std::string::npos : end - at - marker.size());
    size_t colon = rest.find(": ");
    if (colon == std::string::npos) return false;
    try {
        line = std::stoi(rest.substr(0, colon));
    } catch (const std::exception&) {
        return false;
    }
    reason = rest.substr(colon + 2);
    return true;
}

// Trailing newlines are skipped first, so "a\nb\n\n" gives "b"; text of nothing but newlines gives
// "".
std::string lastLineOf(const std::string& text) {
    size_t end = text.find_last_not_of("\n");
    if (end == std::string::npos) return "";
    size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

void prepare(const RunPlan& plan, const GameSettings& game) {
    std::error_code ec;
    // Clearing comes first so that dumps of an earlier play cannot be taken for this one's. A
    // folder that does not exist yet is no error here.
    fs::remove_all(plan.dir, ec);
    fs::create_directories(plan.dataDir);
    if (!plan.seededPrefs.empty()) writeText(plan.dataDir + "/prefs.json", plan.seededPrefs);
    writeText(plan.scriptPath, plan.script.text());
    if (plan.kind == RunKind::Explore) writeReplay(plan, game);
}

ProcessResult play(const RunPlan& plan, const GameSettings& game) {
    // Explore runs share the level run's limit.
    const double timeout = plan.kind == RunKind::Long ? game.longTimeoutSeconds : game.levelTimeoutSeconds;
    return runProcess(gameCommandLine(plan, game), plan.dir + "/stdout.txt", plan.dir + "/stderr.txt", timeout);
}

}  // namespace

RunOutcome describeFailure(const RunPlan& plan, const ProcessResult& r, const std::string& displayRoot) {
    RunOutcome out;
    const std::string stderrText = readText(plan.dir + "/stderr.txt");
    int line = 0;
    std::string reason;
    if (!r.startError.empty()) {
        out.summary = r.startError;
    } else if (r.timedOut) {
        // The cast drops the fraction: 600.8 is shown as 600 s.
        out.summary = "killed after " + std::to_string(static_cast<int>(r.wallSeconds)) + " s of wall-clock time";
    } else if (r.exitCode == 3 && scriptFailure(stderrText, line, reason)) {
        // The game counts lines in the composed script; the origin leads back to the walkthrough
        // file and line that a maintainer would edit. Without one, the composed script itself is
        // named.
        const ScriptOrigin* origin = plan.script.walkthroughLineAtOrBefore(line);
        if (origin)
            out.summary = "stopped at " + shownPath(origin->file, displayRoot) + ":" + std::to_string(origin->line) +
                          " (" + origin->text + "): " + reason;
        else
            out.summary = "stopped at line " + std::to_string(line) + " of " + plan.scriptPath + ": " + reason;
    } else {
        out.summary = "the game exited with code " + std::to_string(r.exitCode) + ": " + lastLineOf(stderrText);
    }
    std::string error;
    // Without a readable progress dump this detail is simply left out.
    if (auto last = readJsonFile(plan.progressDump, error))
        out.details.push_back("last dump (" + shownPath(plan.progressDump, displayRoot) + "): " + describeState(*last));
    out.details.push_back("script " + shownPath(plan.scriptPath, displayRoot) + ", log " +
                          shownPath(plan.dir + "/stderr.txt", displayRoot));
    return out;
}

namespace {

RunOutcome judge(const RunPlan& plan, const ProcessResult& r, const GameSettings& game,
                 const std::string& displayRoot) {
    if (plan.kind == RunKind::Explore) return judgeExplore(plan, r, game, displayRoot);
    if (r.exitCode != 0) return describeFailure(plan, r, displayRoot);
    RunOutcome out;
    out.wallSeconds = r.wallSeconds;
    std::string error;
    // Exit code 0 alone is not a pass: the final dump must be readable too.
    auto final = readJsonFile(plan.finalDump, error);
    if (!final) {
        out.summary = "the script ended without its final dump: " + error;
        return out;
    }
    out.gameSeconds = final->value("gameTime", 0.0);
    std::vector<std::string> problems =
        plan.kind == RunKind::Long ? checkLongRun(plan) : checkLevelWon(*final, plan.mode, plan.levelIndex);
    if (problems.empty()) {
        out.passed = true;
        return out;
    }
    // With three problems, the first becomes the summary and the other two the details, followed
    // by the dump's state.
    out.summary = problems.front();
    out.details.assign(problems.begin() + 1, problems.end());
    out.details.push_back("final dump " + shownPath(plan.finalDump, displayRoot) + ": " + describeState(*final));
    return out;
}

}  // namespace

std::vector<std::string> gameCommandLine(const RunPlan& plan, const GameSettings& game) {
    const bool explore = plan.kind == RunKind::Explore;
    // A stream prints 0.5 as "0.5", where to_string would give "0.500000".
    std::ostringstream fill;
    fill << plan.adFill;
    std::vector<std::string> argv{game.binary,    "--headless",
                                  "--fixed-step", "60",
                                  "--ad-fill",    explore ? fill.str() : "0",
                                  "--seed",       std::to_string(explore ? plan.exploreSeed : game.seed)};
    if (explore) argv.insert(argv.end(), {"--window", plan.window, "--check-invariants"});
    argv.insert(argv.end(), {"--data-dir", plan.dataDir, "--script", plan.scriptPath});
    return argv;
}

std::string firstDifference(const Json& a, const Json& b, const std::string& at) {
    // Types are compared before values, so 1 and 1.0 count as different. At the root the path is
    // "/", because "" means equal.
    if (a.type() != b.type()) return at.empty() ? "/" : at;
    if (a.is_object()) {
        for (auto& [key, value] : a.items()) {
            if (!b.contains(key)) return at + "/" + key;
            std::string d = firstDifference(value, b[key], at + "/" + key);
            if (!d.empty()) return d;
        }
        for (auto& [key, value] : b.items())
            if (!a.contains(key)) return at + "/" + key;
        return "";
    }
    if (a.is_array()) {
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            std::string d = firstDifference(a[i], b[i], at + "/" + std::to_string(i));
            if (!d.empty()) return d;
        }
        // When the shared elements match, the first surplus index is the difference: [1,2] against
        // [1,2,3] gives "/2".
        return a.size() == b.size() ? "" : at + "/" + std::to_string(std::min(a.size(), b.size()));
    }
    return a == b ? "" : (at.empty() ? "/" : at);
}

RunOutcome executeRun(const RunPlan& plan, const GameSettings& game, const std::string& displayRoot) {
    RunOutcome out;
    // A long run with an error still plays the levels it has: with longLevels 4 it goes ahead,
    // with 0 it ends here.
    if (!plan.error.empty() && !(plan.kind == RunKind::Long && plan.longLevels > 0)) {
        out.summary = "not played: " + plan.error;
        return out;
    }
    try {
        prepare(plan, game);
    } catch (const std::exception& e) {
        out.summary = e.what();
        return out;
    }
    ProcessResult r = play(plan, game);
    out = judge(plan, r, game, displayRoot);
    // Set after judging, since judge replaces the whole outcome and describeFailure leaves the
    // time at 0.
    out.wallSeconds = r.wallSeconds;
    if (!out.passed || !game.checkRepeat) return out;

    // The same script and seed again, from the same start: the final dump must not change.
    // Held here: preparing the run again empties its folder.
    const std::string first = readText(plan.finalDump);
    prepare(plan, game);
    ProcessResult again = play(plan, game);
    RunOutcome second = judge(plan, again, game, displayRoot);
    out.wallSeconds += again.wallSeconds;
    if (!second.passed) {
        second.summary = "the repeat failed: " + second.summary;
        return second;
    }
    const std::string repeated = readText(plan.finalDump);
    if (repeated != first) {
        out.passed = false;
        std::string where;
        try {
            where = firstDifference(nlohmann::json::parse(first), nlohmann::json::parse(repeated));
        } catch (const std::exception& e) {
            where = e.what();
        }
        out.summary = "the same script and seed gave another final dump (first difference at " + where + ")";
        // Written only after the second play, as preparing that play would have deleted it.
        writeText(plan.dir + "/final-first.json", first);
        out.details.push_back("compare " + shownPath(plan.dir + "/final-first.json", displayRoot) + " with " +
                              shownPath(plan.finalDump, displayRoot));
    }
    return out;
}

}  // namespace playthrough
