// The playthrough: every level of both modes won through the player's own input, each run a
// separate game process, several at once. Prints one line a run and "N passed, N failed".
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "playthrough/runner/explore_checks.h"
#include "playthrough/runner/explore_plan.h"
#include "playthrough/runner/run_execution.h"
#include "playthrough/runner/run_plan.h"

namespace fs = std::filesystem;
using namespace playthrough;

namespace {

// The defaults named here are written out again in Options and the factor 15 in main, so a change
// to one needs the other.
const char* kUsage =
    "Usage: playthrough-runner --game BINARY [options] [LEVEL...]\n"
    "  LEVEL              level numbers 1 to 15 (default: all, and the long runs)\n"
    "  --mode MODE        normal or hard only (default: both)\n"
    "  --long             also the long runs when levels are named; --only-long: nothing else\n"
    "  --no-long          no long runs\n"
    "  --scripts DIR      the walkthroughs (default: the source tree's playthrough/)\n"
    "  --out DIR          one folder a run is made here (default: ./playthrough-runs)\n"
    "  --jobs N           game processes at once (default: the number of cores)\n"
    "  --seed N           passed to the game (default 1)\n"
    "  --repeat           play each run twice and require the same final dump\n"
    "  --timeout SECONDS  wall-clock limit of one level run (default 600; a long run gets 15 times it)\n"
    "Exploring (each level and mode played as people play, the game checking its invariants):\n"
    "  --explore          the exploring pass instead of the walkthroughs\n"
    "  --seeds N          seeds 1 to N a level and mode (default 20); --seed S plays seed S only\n"
    "  --known CHECK      faults of this invariant are counted as known, not failures (repeatable)\n"
    "  --levels FILE      the level table (default: the source tree's content/data/levels.json)\n";

struct Options {
    std::string game;
    std::string scripts = PLAYTHROUGH_SCRIPT_DIR;
    std::string out = "playthrough-runs";
    // hardware_concurrency may return 0 when the count is unknown; the maximum keeps at least one
    // worker.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    unsigned seed = 1;
    bool repeat = false;
    double timeout = 600;
    std::vector<int> levels;  // 0-based
    std::vector<Mode> modes{Mode::Normal, Mode::Hard};
    bool explore = false;
    bool seedGiven = false;
    unsigned seeds = 20;
    std::set<std::string> known;
    std::string levelTable = PLAYTHROUGH_LEVEL_TABLE;
    // Default is settled in plan(), once it is known whether levels were named. Of several
    // long-run options the last one wins.
    enum { Default, Also, None, Only } longRuns = Default;
};

// Ends with code 2, which keeps a bad command line apart from failed runs (code 1). As it never
// returns, numberArg needs no return after calling it.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "playthrough-runner: %s\n%s", message.c_str(), kUsage);
    std::exit(2);
}

long numberArg(const std::string& text, long low, long high, const std::string& what) {
    try {
        size_t used = 0;
        long v = std::stol(text, &used);
        // stol stops at the first character that is not part of the number, so "12x" uses 2 of 3
        // characters and is refused. Text without a number and values too large for a long throw,
        // and end in the same message.
        if (used == text.size() && v >= low && v <= high) return v;
    } catch (const std::exception&) {
    }
    fail(what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" +
         text + "'");
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances `i` past the value, so the loop does not take it for an option of its own. Call
        // it once for each value an option takes; the next argument is taken even when it begins
        // with a dash.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail(a + " needs a value");
            return argv[++i];
        };
        if (a == "--game")
            o.game = value();
        else if (a == "--scripts")
            o.scripts = value();
        else if (a == "--out")
            o.out = value();
        else if (a == "--jobs")
            o.jobs = static_cast<unsigned>(numberArg(value(), 1, 256, "--jobs"));
        else if (a == "--seed") {
            o.seed = static_cast<unsigned>(numberArg(value(), 0, 4294967295L, "--seed"));
            o.seedGiven = true;
        } else if (a == "--explore")
            o.explore = true;
        else if (a == "--seeds")
            o.seeds = static_cast<unsigned>(numberArg(value(), 1, 100000, "--seeds"));
        else if (a == "--known") {
            const std::string check = value();
            // The name must match exactly, because judgeExplore looks up the reported check in
            // this set.
            if (!isInvariantName(check)) fail("--known takes one of " + invariantNames() + ", not '" + check + "'");
            o.known.insert(check);
        } else if (a == "--levels")
            o.levelTable = value();
        else if (a == "--timeout")
            o.timeout = static_cast<double>(numberArg(value(), 1, 86400, "--timeout"));
        else if (a == "--repeat")
            o.repeat = true;
        else if (a == "--long")
            o.longRuns = Options::Also;
        else if (a == "--no-long")
            o.longRuns = Options::None;
        else if (a == "--only-long")
            o.longRuns = Options::Only;
        else if (a == "--mode") {
            const std::string m = value();
            if (m == "normal")
                o.modes = {Mode::Normal};
            else if (m == "hard")
                o.modes = {Mode::Hard};
            else
                fail("--mode is normal or hard, not '" + m + "'");
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') {
            // Must stay behind the known options, since it refuses whatever else starts with a
            // dash. An empty argument goes on to the level branch, where numberArg refuses it.
            fail("unknown option '" + a + "'");
        } else {
            // Levels are typed from 1 but kept from 0: "4" is stored as 3.
            o.levels.push_back(static_cast<int>(numberArg(a, 1, kLevelCount, "a level")) - 1);
        }
    }
    if (o.game.empty()) fail("--game is needed");
    // unique removes only neighbouring duplicates, so the sort has to come first: 5 2 5 is stored
    // as 4 1 4, then becomes 1 4.
    std::sort(o.levels.begin(), o.levels.end());
    o.levels.erase(std::unique(o.levels.begin(), o.levels.end()), o.levels.end());
    return o;
}

// Lets the exception of readLevelFacts through to main. That function refuses a table without
// exactly kLevelCount levels, which is what keeps the indexing by level below in range.
std::vector<RunPlan> planExplore(const Options& o, const Layout& layout) {
    const std::vector<LevelFacts> facts = readLevelFacts(o.levelTable);
    std::vector<int> levels = o.levels;
    if (levels.empty())
        for (int i = 0; i < kLevelCount; ++i) levels.push_back(i);
    std::vector<unsigned> seeds;
    // A given `--seed` overrides `--seeds`, so a replay command plays one seed and not the whole
    // range.
    if (o.seedGiven)
        seeds.push_back(o.seed);
    else
        for (unsigned s = 1; s <= o.seeds; ++s) seeds.push_back(s);
    std::vector<RunPlan> plans;
    // The seed is the outer loop, and workers take plans in order: every chosen level and mode is
    // started with the first seed before the second seed begins. With the defaults that makes 20
    // seeds x 15 levels x 2 modes = 600 runs.
    for (unsigned seed : seeds)
        for (int level : levels)
            for (Mode m : o.modes)
                plans.push_back(planExploreRun(layout, m, level, facts[static_cast<size_t>(level)], seed));
    return plans;
}

std::vector<RunPlan> plan(const Options& o) {
    // Absolute paths keep the folders valid whatever directory a path is later resolved from.
    Layout layout{fs::absolute(o.scripts).lexically_normal().string(), fs::absolute(o.out).lexically_normal().string()};
    // Exploring returns before the long-run options are looked at, so they have no effect on it.
    if (o.explore) return planExplore(o, layout);
    // No arguments give all levels and the long runs, "4" gives level 4 alone, and "4 --long"
    // gives both.
    const bool namedLevels = !o.levels.empty();
    const bool withLong =
        o.longRuns == Options::Also || o.longRuns == Options::Only || (o.longRuns == Options::Default && !namedLevels);
    std::vector<RunPlan> plans;
    // The long runs take longest: they go first.
    if (withLong)
        for (Mode m : o.modes) plans.push_back(planLongRun(layout, m));
    if (o.longRuns != Options::Only) {
        std::vector<int> levels = o.levels;
        if (levels.empty())
            for (int i = 0; i < kLevelCount; ++i) levels.push_back(i);
        for (int level : levels)
            for (Mode m : o.modes) plans.push_back(planLevelRun(layout, m, level));
    }
    return plans;
}

std::string formatResult(const RunPlan& p, const RunOutcome& r) {
    char head[64];
    std::snprintf(head, sizeof head, "%s  %-17s", r.passed ? "PASS" : "FAIL", p.name.c_str());
    // A failure's summary can be of any length, so it is joined as a string and not printed into a
    // fixed buffer, where snprintf would cut it.
    if (!r.passed) return std::string(head) + " " + r.summary;
    if (p.kind == RunKind::Explore) {
        // For an exploring run the summary is the level's outcome, which may be "lost" or "open"
        // on a pass, so the line cannot simply say "won" as the one below does.
        char tail[128];
        std::snprintf(tail, sizeof tail, " %s after %.0f s of game time at %s (%.1f s)", r.summary.c_str(),
                      r.gameSeconds, p.window.c_str(), r.wallSeconds);
        return std::string(head) + tail;
    }
    char tail[96];
    std::snprintf(tail, sizeof tail, " won in %.0f s of game time (%.1f s)", r.gameSeconds, r.wallSeconds);
    return std::string(head) + tail;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    std::vector<RunPlan> plans;
    // Planning can throw, for instance on an unreadable level table. Catching it here ends the
    // program with code 2 before any game process starts.
    try {
        plans = plan(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "playthrough-runner: %s\n", e.what());
        return 2;
    }
    GameSettings game;
    game.binary = fs::absolute(o.game).string();
    game.seed = o.seed;
    game.levelTimeoutSeconds = o.timeout;
    // With the default of 600 seconds a long run gets 9000.
    game.longTimeoutSeconds = o.timeout * 15;
    game.checkRepeat = o.repeat;
    game.knownChecks = o.known;
    if (!o.known.empty()) {
        std::string list;
        for (const std::string& k : o.known) list += " " + k;
        std::printf("Known faults, reported but not counted as failures:%s\n", list.c_str());
    }
    // Walkthrough files are named from the folder that holds the walkthroughs' folder.
    fs::path scriptDir = fs::absolute(o.scripts).lexically_normal();
    // "/src/playthrough/" has an empty filename, and its parent is the folder itself. Without this
    // step the display root would be "/src/playthrough" instead of "/src".
    if (scriptDir.filename().empty()) scriptDir = scriptDir.parent_path();  // a trailing slash
    const std::string displayRoot = scriptDir.parent_path().string();

    // Sized before the threads start and never resized, so each worker can write its own element
    // without a lock. Outcome i belongs to plan i.
    std::vector<RunOutcome> outcomes(plans.size());
    std::atomic<size_t> next{0};
    std::mutex printing;
    auto worker = [&] {
        // The atomic increment hands each index to one worker only. A worker stops when its index
        // is past the end, so the counter may finish above the number of plans.
        for (size_t i; (i = next++) < plans.size();) {
            outcomes[i] = executeRun(plans[i], game, displayRoot);
            // Taken only after the run has ended, so games run side by side and just the printing
            // waits. The lines come in the order runs finish.
            std::lock_guard lock(printing);
            std::printf("%s\n", formatResult(plans[i], outcomes[i]).c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> workers;
    // There are never more threads than plans.
    for (unsigned j = 0; j < std::min<size_t>(o.jobs, plans.size()); ++j) workers.emplace_back(worker);
    // The outcomes may be read only after every worker is joined; a thread still joinable when
    // destroyed would end the program.
    for (auto& w : workers) w.join();

    int passed = 0, failed = 0;
    bool headed = false;
    // Goes through the plans in their planned order, so this list stays in the same order however
    // the runs overlapped.
    for (size_t i = 0; i < plans.size(); ++i) {
        if (outcomes[i].passed) {
            ++passed;
            continue;
        }
        ++failed;
        if (!headed) std::printf("\nWhere the failed runs stopped:\n");
        headed = true;
        std::printf("%s: %s\n", plans[i].name.c_str(), outcomes[i].summary.c_str());
        for (auto& d : outcomes[i].details) std::printf("    %s\n", d.c_str());
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    // A single failed run is enough for code 1.
    return failed == 0 ? 0 : 1;
}
