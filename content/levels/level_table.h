#pragma once
// The level table: fifteen levels described in a JSON file (content/data/levels.json, built into
// the program; a levels.json in the data directory is played instead when it passes the checks),
// with the goal places and the opening and closing flights the levels use. Objects other builders
// make are named by their path in the "GamePlay" scene. Reading it checks every entry; the first
// fault stops the reading with one line that names the entry, the field and what is wrong.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "game/level/levels.h"

namespace eng {
class Scene;
}

namespace level {

class FloorCheck;

using WinCondition = ::WinCondition;
const char* winName(WinCondition w);

inline constexpr int kLevelCount = 15;

// Where the player starts and which way it faces (the yaw in degrees: 0 faces -Z, 90 faces -X).
struct Spawn {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};

// A place a level asks the player to reach: a trigger round it and a column of light over it.
struct GoalPlace {
    std::string name;  // the object "Goals/<name>"
    glm::vec3 position{0.0f};
    float radius = 2.5f;
};

// A camera flight for a level's opening or closing, through its poses at even times.
struct CutscenePose {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler angles in degrees
};
struct Cutscene {
    std::string name;  // the object "Cutscenes/<name>"
    double seconds = 0.0;
    std::vector<CutscenePose> poses;
    std::string standIns;  // a level whose monsters walk in the shot (the folder "Enemies/<it>"), or empty
};

// The objects a level entry names, as paths; empty for an optional one it leaves out.
struct LevelPaths {
    std::string levelHandler, playerPos, startCutCam, endCutCam;
    std::optional<std::vector<std::string>> thingsToActive;
    std::vector<std::string> sausages;
};

struct LevelEntry {
    std::string name;  // "Level01"
    WinCondition win = WinCondition::Goal;
    // Where the player starts: a place of its own ("Spawn"), or, when unset, where the object
    // "PlayerPos" names stands.
    std::optional<Spawn> spawn;
    bool guide = false;  // footprints from the spawn to the front door and an arrow over it
    LevelPaths paths;
    Levels level;  // the objects are set by resolveLevels
};

struct LevelTable {
    std::vector<GoalPlace> goals;
    std::vector<Cutscene> cutscenes;
    std::vector<LevelEntry> levels;
};

// Finds an object by its path (active or not); null when there is none.
using ObjectResolver = std::function<eng::GameObject*(const std::string& path)>;

// The spawn point the level builder makes for the level at `index`: "Levels/Level01/PlayerPos".
std::string spawnPath(int index);
// "Level01" for index 0.
std::string levelName(int index);

// The table of `jsonText` with every field checked but the references not looked up, or nothing
// with `error` set to the line naming the first fault.
std::optional<LevelTable> parseLevelTable(const std::string& jsonText, std::string& error);
// Checks that the table's spawn points and goals are places one can stand at: false with `error`
// set to the line naming the first that is not.
bool checkPlaces(const LevelTable& table, const FloorCheck& floor, std::string& error);
// Checks that every object the levels name is there: built by other builders (`resolve`) or by
// the level builder from this table (spawn points, goals, cutscenes).
bool checkReferences(const LevelTable& table, const ObjectResolver& resolve, std::string& error);
// Fills each entry's level record with its objects; false with `error` set when one is missing.
bool resolveLevels(LevelTable& table, const ObjectResolver& resolve, std::string& error);

// All three at once, for objects that are all in place already: the entries of `jsonText`, or
// nothing with `error` set to the line naming the first fault.
std::optional<std::vector<LevelEntry>> readLevelTable(const std::string& jsonText, const ObjectResolver& resolve,
                                                      std::string& error);

// The table built into the program.
const std::string& builtInLevelTable();
// The same, read once, its references not looked up (empty should it fail to read).
const LevelTable& shippedLevelTable();
// The table to try first: the data directory's levels.json when it is a regular file that can be
// read (at most 1 MiB), else the built-in one, with a log line saying why when something else
// stood there; `source` says which it was.
std::string levelTableText(std::string& source);
// The table to play in `s`, whose house, characters and other groups' objects stand: the data
// directory's levels.json when it passes every check, else the built-in one, with a log line that
// names the fault. The built-in one is played even where a designer's house stands in the way of
// its places (a log line says so); nothing only when its references fail, with `error` set.
std::optional<LevelTable> chooseLevelTable(eng::Scene& s, std::string& source, std::string& error);

}  // namespace level
