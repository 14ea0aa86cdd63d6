#pragma once
// The monsters of each level and their patrol loops, read from content/data/enemy_patrols.json (built
// into the program). Reading checks every entry; the first fault stops it with one line that
// names the level, the monster and what is wrong.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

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

std::optional<std::vector<LevelPatrols>> readPatrols(const std::string& jsonText, std::string& error);
// The table built into the program.
const std::string& builtInPatrols();
// "Level01" for index 0.
std::string levelFolder(int index);

}  // namespace characters
