#pragma once
// A top-down plan of one level: the "GamePlay" scene built for the level and mode as the game
// builds it, drawn without GL (walls, doors, furniture and its triggers, the spawn and its facing,
// the patrols with their sight range, the goals and the van), with a legend and a scale bar.
#include <optional>
#include <string>

#include "app/plan_raster.h"
#include "glm/glm.hpp"

namespace app {

struct MapRequest {
    int level = 1;  // 1..15, as the level buttons count
    int mode = 0;   // 0 normal, 1 hard
    std::string path;
};

// "LEVEL[,MODE]" as typed after --map: a level from 1 to 15 and "normal" or "hard".
std::optional<MapRequest> parseMapTarget(const std::string& typed, std::string& error);

inline constexpr int kPlanWidth = 1600, kPlanHeight = 1200;

inline constexpr Rgb kPlanBackground{245, 243, 236};
inline constexpr Rgb kWallColour{52, 52, 60};
inline constexpr Rgb kDoorColour{170, 96, 38};
inline constexpr Rgb kLockedDoorColour{150, 20, 30};
inline constexpr Rgb kFurnitureColour{196, 170, 128};
inline constexpr Rgb kYardColour{110, 150, 96};
inline constexpr Rgb kTriggerColour{232, 176, 0};
inline constexpr Rgb kSpawnColour{20, 110, 230};
inline constexpr Rgb kPatrolColour{210, 40, 40};
inline constexpr Rgb kGoalColour{30, 170, 90};
inline constexpr Rgb kVanColour{150, 40, 170};

struct LevelPlan {
    PlanRaster raster{kPlanWidth, kPlanHeight, kPlanBackground};
    glm::vec3 spawn{0.0f}, van{0.0f};
    bool hasVan = false;
    // Where a world position lands on the plan, in pixels.
    glm::vec2 origin{0.0f};  // the world x, z at the plan's top-left pixel
    float pixelsPerMetre = 1.0f;
    glm::vec2 toPixel(glm::vec3 world) const { return (glm::vec2(world.x, world.z) - origin) * pixelsPerMetre; }
};

// Builds the level's scene in an engine of its own and draws it.
LevelPlan drawLevelPlan(int level, int mode);

// The --map command: draws the plan and writes the PNG; 0, or 1 when the file cannot be written
// (the message on standard error).
int writeLevelMap(const MapRequest& request);

}  // namespace app
