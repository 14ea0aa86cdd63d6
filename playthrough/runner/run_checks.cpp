/*
 * Compares what the game dumped with what the rules give for the same point of a run. The expected
 * numbers come from coinsAfter and counterAfterWin, and the expect helpers add a message to a
 * shared list for each mismatch instead of stopping, so one check can report several. A level run
 * is judged by its final dump, while a long run is followed through its numbered dumps, its final
 * dump and the preferences left on disk.
 */
#include "playthrough/runner/run_checks.h"

#include <algorithm>

namespace playthrough {
namespace {

int counterOf(const StoredProgress& p, Mode mode) { return mode == Mode::Normal ? p.completedNormal : p.completedHard; }

// Checks the counter of the played mode and leaves the other mode's counter alone. A negative
// `coins` means that the stored coins are not compared.
void expectStored(const Json& prefs, Mode mode, int counter, int coins, const std::string& where,
                  std::vector<std::string>& problems) {
    auto stored = storedProgress(prefs);
    if (!stored) {
        problems.push_back(where + ": no stored progress record");
        return;
    }
    if (counterOf(*stored, mode) != counter)
        problems.push_back(where + ": stored " + modeName(mode) + " counter is " +
                           std::to_string(counterOf(*stored, mode)) + ", the rules give " + std::to_string(counter));
    if (coins >= 0 && stored->coins != coins)
        problems.push_back(where + ": stored coins are " + std::to_string(stored->coins) + ", the rules give " +
                           std::to_string(coins));
}

// The comparison is exact, so the widget must hold the bare number without a label or separators.
void expectText(const Json& dump, const std::string& name, const std::string& want, const std::string& where,
                std::vector<std::string>& problems) {
    auto text = textNamed(dump, name);
    if (!text)
        problems.push_back(where + ": no " + name + " on screen");
    else if (*text != want)
        problems.push_back(where + ": " + name + " shows \"" + *text + "\", the rules give \"" + want + "\"");
}

// `levelIndex` decides what is expected of the Next button. When the panel is closed, the checks
// of its text and button are skipped, as they would only repeat the same failure.
void expectCompletePanel(const Json& dump, int levelIndex, int coinsShown, const std::string& where,
                         std::vector<std::string>& problems) {
    if (dump.value("scene", "") != "GamePlay") problems.push_back(where + ": the scene is " + dump.value("scene", "?"));
    if (!anyActive(dump, "LevelCompletePanel")) {
        problems.push_back(where + ": the level-complete panel is not open");
        return;
    }
    expectText(dump, "CompleteCoinText", std::to_string(coinsShown), where, problems);
    auto next = buttonsBound(dump, "UIManager.NextBtn");
    // One button that is both visible and interactable is enough; a missing button counts as not
    // usable.
    bool nextUsable = std::any_of(next.begin(), next.end(), [](const Json& b) {
        return b.value("visible", false) && b.value("interactable", false);
    });
    const bool lastLevel = levelIndex == kLevelCount - 1;
    // The two values must differ: usable before the last level, unusable on it. Equality is
    // therefore wrong in both cases, and lastLevel picks the message.
    if (nextUsable == lastLevel)
        problems.push_back(where + (lastLevel ? ": the Next button can be pressed on the last level"
                                              : ": the Next button cannot be pressed"));
}

}  // namespace

// Starts and wins count alike: with a credit of 250, one start and one win from 0 coins give 500.
int coinsAfter(int start, int sceneStarts, int wins) { return start + kCoinsPerCredit * (sceneStarts + wins); }

// Winning level index 0 leaves 1. The cap keeps the counter at the last level's index: with 15
// levels, winning index 14 leaves 14, the same as winning index 13.
int counterAfterWin(int levelIndex) { return std::min(levelIndex + 1, kLevelCount - 1); }

std::vector<std::string> checkLevelWon(const Json& finalDump, Mode mode, int levelIndex) {
    std::vector<std::string> problems;
    // The panel must show two credits and the stored record one, so at 250 a credit that is 500 on
    // screen and 250 stored.
    expectCompletePanel(finalDump, levelIndex, coinsAfter(0, 1, 1), "at the end", problems);
    // The win is saved before its own credit: the record holds the scene start's coins only.
    expectStored(finalDump.value("prefs", Json::object()), mode, counterAfterWin(levelIndex), coinsAfter(0, 1, 0),
                 "at the end", problems);
    return problems;
}

std::vector<std::string> checkLevelSelection(const Json& dump, Mode mode, int counter, int coins) {
    std::vector<std::string> problems;
    const std::string where = "level selection with " + std::to_string(counter) + " won";
    if (dump.value("scene", "") != "LevelSelection") {
        problems.push_back(where + ": the scene is " + dump.value("scene", "?"));
        return problems;
    }
    // Overlay i covers level index i + 1; the levels up to the counter are open.
    std::string wrong;
    // With a counter of 2, overlays 0 and 1 must be hidden and overlay 2 onwards shown, which
    // leaves levels 1 to 3 open and level 4 locked. Level 1 has no overlay, hence one pass fewer
    // than there are levels.
    for (int i = 0; i < kLevelCount - 1; ++i) {
        const bool shown = anyActive(dump, "lockedLevels" + std::to_string(i));
        // Existence is tested before visibility, because an absent overlay would otherwise pass
        // for an open level.
        if (pathsNamed(dump, "lockedLevels" + std::to_string(i)).empty())
            wrong += " level " + std::to_string(i + 2) + " has no lock overlay;";
        else if (shown != (i >= counter))
            wrong += " level " + std::to_string(i + 2) + (shown ? " is locked;" : " is open;");
    }
    if (!wrong.empty()) problems.push_back(where + ":" + wrong);
    expectText(dump, "coinsText", std::to_string(coins), where, problems);
    // A first launch stores no progress record until the first win.
    const Json prefs = dump.value("prefs", Json::object());
    // The -1 leaves the stored coins out of this check; the coins are compared through the text on
    // screen above.
    if (counter > 0 || storedProgress(prefs)) expectStored(prefs, mode, counter, -1, where, problems);
    return problems;
}

// Walks the dumps in the order they were made. An unreadable level dump or final dump ends the
// check with that error alone.
std::vector<std::string> checkLongRun(const RunPlan& plan) {
    std::vector<std::string> problems;
    std::string error;
    for (int level = 0; level < plan.longLevels; ++level) {
        auto select = readJsonFile(longRunSelectionDump(plan, level), error);
        if (!select) return {error};
        // Before level index 2 there have been two starts and two wins, so four credits: 1000
        // coins at 250 each.
        for (auto& p : checkLevelSelection(*select, plan.mode, level, coinsAfter(0, level, level)))
            problems.push_back(p);
        auto won = readJsonFile(longRunWonDump(plan, level), error);
        if (!won) return {error};
        const std::string where = "after level " + std::to_string(level + 1);
        // The level just won adds its start and its win to the panel, but the stored record lags
        // by the win's credit. For level index 0 that is two credits shown and one stored.
        expectCompletePanel(*won, level, coinsAfter(0, level + 1, level + 1), where, problems);
        expectStored(won->value("prefs", Json::object()), plan.mode, counterAfterWin(level),
                     coinsAfter(0, level + 1, level), where, problems);
    }
    if (!plan.error.empty()) {
        // Only the levels before the missing walkthrough were played.
        problems.insert(problems.begin(),
                        "won levels 1 to " + std::to_string(plan.longLevels) + ", then not played: " + plan.error);
        return problems;
    }
    auto final = readJsonFile(plan.finalDump, error);
    if (!final) return {error};
    // At this counter no overlay may be shown, and the coins hold one start and one win for each
    // level.
    for (auto& p : checkLevelSelection(*final, plan.mode, kLevelCount - 1, coinsAfter(0, kLevelCount, kLevelCount)))
        problems.push_back(p);
    // The quit stores the last win's credit too.
    auto prefs = readJsonFile(plan.dataDir + "/prefs.json", error);
    if (!prefs)
        problems.push_back("after quitting: " + error);
    else
        expectStored(*prefs, plan.mode, kLevelCount - 1, coinsAfter(0, kLevelCount, kLevelCount), "after quitting",
                     problems);
    return problems;
}

}  // namespace playthrough
