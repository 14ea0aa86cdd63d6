/*
 * Builds the plan of a run: its file paths, its starting preferences and the one script that
 * carries the player from launch to the final dump. A level run starts from preferences that
 * already unlock its level, while a long run starts without any and plays the levels in turn.
 * Files that cannot be added do not throw out of the planners; the reason is kept in the plan's
 * error for executeRun and the checks.
 */
#include "playthrough/runner/run_plan.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace playthrough {
namespace {

// The shared parts of every walkthrough, in the order a player meets them.
constexpr const char* kLaunch = "menus/launch.script";                        // first loading → main menu
constexpr const char* kToLevelSelection = "menus/to_level_selection.script";  // main menu → a mode's levels
constexpr const char* kChooseLevel = "menus/choose_level.script";             // a level button → GamePlay
constexpr const char* kBackToMenu = "menus/back_to_menu.script";              // complete panel → main menu

// Keeps file names in level order when sorted: 7 gives "07" and 12 gives "12".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The scripts get the mode as its enum number, not its name, and the level index counted from 0.
Substitutions wordsFor(Mode mode, int levelIndex) {
    return {{"$MODE", std::to_string(static_cast<int>(mode))}, {"$LEVEL_INDEX", std::to_string(levelIndex)}};
}

// All files of a run lie under one folder, so runs with different folder names can go on at the
// same time.
RunPlan basePlan(const Layout& layout, const std::string& folder) {
    RunPlan p;
    p.dir = layout.outDir + "/" + folder;
    p.dataDir = p.dir + "/data";
    p.scriptPath = p.dir + "/run.script";
    p.progressDump = p.dir + "/progress.json";
    p.finalDump = p.dir + "/final.json";
    return p;
}

}  // namespace

const char* modeName(Mode mode) { return mode == Mode::Normal ? "normal" : "hard"; }

// Index 2 in hard mode gives "hard/level03.script" under the script folder.
std::string walkthroughPath(const Layout& layout, Mode mode, int levelIndex) {
    return layout.scriptDir + "/" + modeName(mode) + "/level" + twoDigits(levelIndex + 1) + ".script";
}

// The ordered JSON type writes the keys in the order they are set here; the plain one would sort
// them.
std::string progressRecord(int completedNormal, int completedHard, int coins) {
    nlohmann::ordered_json r;
    r["LevelCompletedM0"] = completedNormal;
    r["LevelCompletedM1"] = completedHard;
    r["Coins"] = coins;
    r["TotalScores"] = 0;
    r["PlayerName"] = "";
    r["SetPlayerName"] = false;
    r["FirstTime"] = false;
    return r.dump();
}

// The record is stored as a string that itself holds JSON, so it is dumped twice. Level index 4 is
// stored as 4 levels completed, which makes level 5 the newest open one; the other mode stays at
// 0.
std::string prefsUnlocking(Mode mode, int levelIndex) {
    nlohmann::json prefs;
    prefs["GameData"] = mode == Mode::Normal ? progressRecord(levelIndex, 0, 0) : progressRecord(0, levelIndex, 0);
    return prefs.dump();
}

RunPlan planLevelRun(const Layout& layout, Mode mode, int levelIndex) {
    RunPlan p = basePlan(layout, std::string(modeName(mode)) + "-level" + twoDigits(levelIndex + 1));
    p.kind = RunKind::Level;
    p.mode = mode;
    p.levelIndex = levelIndex;
    p.name = std::string(modeName(mode)) + " level " + std::to_string(levelIndex + 1);
    p.seededPrefs = prefsUnlocking(mode, levelIndex);
    const Substitutions words = wordsFor(mode, levelIndex);
    try {
        // The order is the path through the menus: each part starts on the screen where the one
        // before it ended.
        for (const char* part : {kLaunch, kToLevelSelection, kChooseLevel})
            p.script.addFile(layout.scriptDir + "/" + part, words, p.progressDump);
        p.script.addFile(walkthroughPath(layout, mode, levelIndex), words, p.progressDump);
    } catch (const std::exception& e) {
        p.error = e.what();
    }
    p.script.addCommand("dump " + scriptWord(p.finalDump));
    return p;
}

std::string longRunSelectionDump(const RunPlan& plan, int levelIndex) {
    return plan.dir + "/select-level" + twoDigits(levelIndex + 1) + ".json";
}

std::string longRunWonDump(const RunPlan& plan, int levelIndex) {
    return plan.dir + "/won-level" + twoDigits(levelIndex + 1) + ".json";
}

// Composes one script for all levels, with a dump before and after each. If level 4 has no
// walkthrough, longLevels is 3 and the script ends in the main menu after the third win. No
// preferences are seeded, so the counter and coins expected by checkLongRun start from 0.
RunPlan planLongRun(const Layout& layout, Mode mode) {
    RunPlan p = basePlan(layout, std::string(modeName(mode)) + "-long");
    p.kind = RunKind::Long;
    p.mode = mode;
    p.name = std::string(modeName(mode)) + " long run";
    try {
        p.script.addFile(layout.scriptDir + "/" + kLaunch, wordsFor(mode, 0), p.progressDump);
        for (int level = 0; level < kLevelCount; ++level) {
            const Substitutions words = wordsFor(mode, level);
            // The level's walkthrough is read first: a missing one ends the run after the level before.
            ComposedScript walkthrough;
            walkthrough.addFile(walkthroughPath(layout, mode, level), words, p.progressDump);
            p.script.addFile(layout.scriptDir + "/" + kToLevelSelection, words, p.progressDump);
            p.script.addCommand("dump " + scriptWord(longRunSelectionDump(p, level)));
            p.script.addFile(layout.scriptDir + "/" + kChooseLevel, words, p.progressDump);
            p.script.addFile(walkthroughPath(layout, mode, level), words, p.progressDump);
            p.script.addCommand("dump " + scriptWord(longRunWonDump(p, level)));
            p.script.addFile(layout.scriptDir + "/" + kBackToMenu, words, p.progressDump);
            // Raised only after all parts of the level were added, so checkLongRun looks for no
            // dumps beyond the completed levels.
            p.longLevels = level + 1;
        }
        // Returns to level selection after the last win, which is the screen checkLongRun expects
        // in the final dump.
        p.script.addFile(layout.scriptDir + "/" + kToLevelSelection, wordsFor(mode, 0), p.progressDump);
    } catch (const std::exception& e) {
        p.error = e.what();
    }
    // Added even when composing stopped early, because judge() needs a final dump from any run
    // that ends normally.
    p.script.addCommand("dump " + scriptWord(p.finalDump));
    return p;
}

}  // namespace playthrough
