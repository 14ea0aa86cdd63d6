#pragma once
// What a finished run must show. A level run ends on the level-complete panel with the next level
// unlocked in the stored progress and the coins the rules give; a long run unlocks one level after
// another and ends with every level open. Each check returns the problems it found (empty: passed).
#include <string>
#include <vector>

#include "playthrough/runner/dump_view.h"
#include "playthrough/runner/run_plan.h"

namespace playthrough {

// Coins after `sceneStarts` starts of the level scene and `wins` wins, from `start` coins: each
// start credits 250 and each win another 250.
int coinsAfter(int start, int sceneStarts, int wins);
// The counter a win of `levelIndex` leaves when it was the newest unlocked level.
int counterAfterWin(int levelIndex);

// The final dump of a level run that started from prefsUnlocking(mode, levelIndex).
std::vector<std::string> checkLevelWon(const Json& finalDump, Mode mode, int levelIndex);

// Level selection of `mode` with `counter` levels completed and `coins` in hand.
std::vector<std::string> checkLevelSelection(const Json& dump, Mode mode, int counter, int coins);

// The long run's dumps and its data directory after the program quit.
std::vector<std::string> checkLongRun(const RunPlan& plan);

}  // namespace playthrough
