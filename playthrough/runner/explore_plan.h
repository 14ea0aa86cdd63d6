#pragma once
// The exploring pass: each level and mode played many times the way people play, each run drawn
// from a seed. A run does the level's steps in an order the level allows (a rescue level's five
// papers and codes in any order a player could find and type them), and between the steps it
// wanders to random places of the navigation mesh, stands still, turns round, pauses, goes to the
// background and back, reads the hint, presses whatever button is up, and now and then lets the
// clock run out. The game checks its invariants after every frame (--check-invariants); the
// runner writes each run's script to a file, so a fault replays from the seed or the file.
#include <string>
#include <vector>

#include "playthrough/runner/run_plan.h"

namespace playthrough {

// What the exploring runs need of a level: read from the game's level table.
struct LevelFacts {
    std::string win;                    // "rescue", "kill", "goal", "van" or "use"
    double seconds = 0;                 // the level's time limit
    std::vector<std::string> things;    // the objects the level wakes (its goal, van or thing to use)
    std::vector<std::string> monsters;  // the level's enemies
};

// The fifteen levels of a level table (content/data/levels.json); throws std::runtime_error naming
// what is wrong with it.
std::vector<LevelFacts> readLevelFacts(const std::string& path);

// How one exploring run plays, drawn from its seed.
struct ExploreSettings {
    unsigned seed = 1;
    std::string window;  // "1280x720", "2400x1080" or "1024x768"
    double adFill = 0;   // 1 on some seeds: every advert loads
};
ExploreSettings exploreSettingsFor(unsigned seed);

// From the first loading screen to the level, closing the adverts that come up on the way.
std::vector<std::string> menuSteps(Mode mode, int levelIndex, bool adverts);

// The level's play as this run does it, as script lines: every step that may not be possible
// any more when it comes (the player caught, the level over) is wrapped in `try`.
std::vector<std::string> levelSteps(const LevelFacts& level, int levelIndex, const ExploreSettings& settings);

// A run of `levelIndex` of `mode` from `seed`: the menus, the drawn play, the final dump.
RunPlan planExploreRun(const Layout& layout, Mode mode, int levelIndex, const LevelFacts& level, unsigned seed);

}  // namespace playthrough
