#pragma once
// The level table: fifteen levels described in a JSON file (content/data/levels.json, built into the
// program; a levels.json in the data directory is played instead), every object named by its
// path in the "GamePlay" scene. Reading it checks every entry; the first fault stops the reading
// with one line that names the entry, the field and what is wrong.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "game/level/levels.h"

namespace level {

using WinCondition = ::WinCondition;
const char* winName(WinCondition w);

struct LevelEntry {
    std::string name;  // "Level01"
    WinCondition win = WinCondition::Goal;
    Levels level;
};

inline constexpr int kLevelCount = 15;

// Finds an object by its path (active or not); null when there is none.
using ObjectResolver = std::function<eng::GameObject*(const std::string& path)>;

// The entries of `jsonText`, or nothing with `error` set to the line naming the first fault.
std::optional<std::vector<LevelEntry>> readLevelTable(const std::string& jsonText, const ObjectResolver& resolve,
                                                      std::string& error);

// The table built into the program.
const std::string& builtInLevelTable();
// The table to play: the data directory's levels.json when it is a regular file that can be read
// (at most 1 MiB), else the built-in one, with a log line saying why when something else stood
// there; `source` says which it was.
std::string levelTableText(std::string& source);

}  // namespace level
