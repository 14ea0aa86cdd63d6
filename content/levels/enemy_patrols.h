#pragma once
// The monsters of each level and their patrol loops, read from content/data/enemy_patrols.json
// (built into the program; an enemy_patrols.json in the data directory is played instead when it
// passes the checks). Reading checks every entry; the first fault stops it with one line that
// names the level, the monster and what is wrong.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace level {
class FloorCheck;
}

namespace characters {

struct EnemyPatrol {
    std::string name;                  // "Sausage1", or "LittleSausage" for the small variant
    std::vector<glm::vec2> waypoints;  // (x, z) floor positions, walked in order; the first is the start
    float speed = 3.0f;                // read for a LittleSausage only (it keeps it)
    float minCatchingDis = 4.0f;       // likewise
};

struct LevelPatrols {
    std::string level;  // "Level01" .. "Level15"
    std::vector<EnemyPatrol> enemies;
};

inline constexpr int kPatrolLevelCount = 15;
// How far a waypoint may lie from the navigation mesh: the builder moves it onto the mesh.
inline constexpr float kWaypointSnap = 3.0f;

std::optional<std::vector<LevelPatrols>> readPatrols(const std::string& jsonText, std::string& error);
// The table built into the program.
const std::string& builtInPatrols();
// Checks that every waypoint is in the yard, clear of the walls and within kWaypointSnap of the
// navigation mesh, and that a monster can walk each leg of its loop, the last back to the first.
bool checkPatrols(const std::vector<LevelPatrols>& patrols, const level::FloorCheck& floor, std::string& error);
// The patrols to play where `floor` was taken: the data directory's enemy_patrols.json when it
// passes every check, else the built-in ones, with a log line that names the fault. The built-in
// ones are walked even where a designer's house or yard is in their way (a log line says so);
// nothing only when they cannot be read, with `error` set.
std::optional<std::vector<LevelPatrols>> choosePatrols(const level::FloorCheck& floor, std::string& source,
                                                       std::string& error);
// "Level01" for index 0.
std::string levelFolder(int index);

}  // namespace characters
