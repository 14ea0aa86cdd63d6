#pragma once
// The runs of the playthrough: one a level and mode, each in a fresh data directory seeded with
// the progress that unlocks its level, and one long run a mode that plays every level in turn
// from the main menu in one data directory.
#include <string>

#include "playthrough/runner/composed_script.h"

namespace playthrough {

enum class Mode { Normal = 0, Hard = 1 };
constexpr int kLevelCount = 15;
constexpr int kCoinsPerCredit = 250;  // each start of the level scene and each win credit this much

const char* modeName(Mode mode);

struct Layout {
    std::string scriptDir;  // the walkthroughs: menus/, normal/, hard/
    std::string outDir;     // one folder a run is made here
};

enum class RunKind { Level, Long, Explore };

struct RunPlan {
    RunKind kind = RunKind::Level;
    Mode mode = Mode::Normal;
    int levelIndex = 0;  // 0-based; Level runs only
    std::string name;    // "normal level 5"
    std::string dir;
    std::string dataDir;
    std::string scriptPath;    // the composed script is written here
    std::string progressDump;  // rewritten after every command
    std::string finalDump;
    std::string seededPrefs;  // prefs.json to start from; "" starts from nothing
    ComposedScript script;
    std::string error;   // why the run cannot be put together (a missing walkthrough)
    int longLevels = 0;  // Long runs: the levels composed, 1 to 15 in turn (fewer when a walkthrough is missing)
    // Explore runs (explore_plan.h): the seed they were drawn from, which the game gets too, the
    // window size and the advert fill; the game checks its invariants.
    unsigned exploreSeed = 0;
    std::string window;
    double adFill = 0.0;
};

// The walkthrough of one level and mode: <scriptDir>/normal/level05.script for index 4.
std::string walkthroughPath(const Layout& layout, Mode mode, int levelIndex);

// The stored progress record as the game writes it.
std::string progressRecord(int completedNormal, int completedHard, int coins);
// A preference store holding a progress record that unlocks `levelIndex` of `mode` and nothing more.
std::string prefsUnlocking(Mode mode, int levelIndex);

// A walkthrough file that is missing or malformed leaves its reason in `error`; a long run still
// plays the levels before it.
RunPlan planLevelRun(const Layout& layout, Mode mode, int levelIndex);
RunPlan planLongRun(const Layout& layout, Mode mode);

// The long run's dumps: level selection before level i is chosen, the complete panel of level i,
// and level selection after the last win.
std::string longRunSelectionDump(const RunPlan& plan, int levelIndex);
std::string longRunWonDump(const RunPlan& plan, int levelIndex);

}  // namespace playthrough
