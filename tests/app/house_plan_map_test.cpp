// The level plan draws the house the level is built with: a doorway moved in the data directory's
// house.json shows as an opening where it now is, and wall where it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/level_map.h"
#include "content/house/house_plan.h"
#include "engine/platform/data_paths.h"

namespace {

// Wall colour, or wall under a trigger box's faint fill.
bool looksLikeWall(app::Rgb c) {
    const app::Rgb w = app::kWallColour;
    return std::abs(c.r - w.r) < 16 && std::abs(c.g - w.g) < 16 && std::abs(c.b - w.b) < 16;
}

TEST(HousePlanMap, ADoorwayMovedInTheDataDirectoryIsDrawnWhereItNowIs) {
    const std::string dir = testing::TempDir() + "/house_plan_map." + std::to_string(::getpid());
    std::string error;
    auto paths = eng::DataPaths::open(eng::DataPaths::Sources{dir, "", ""}, error);
    ASSERT_TRUE(paths) << error;
    eng::DataPaths::setCurrent(*paths);
    // On the hall's east wall: the kitchen's doorway as shipped, and where the file moves it.
    const glm::vec3 before{3.0f, 0.0f, -7.5f}, after{3.0f, 0.0f, -4.0f};

    const app::LevelPlan shipped = app::drawLevelPlan(1, 0);
    nlohmann::json doc = nlohmann::json::parse(house::builtInHouseText());
    for (auto& wall : doc["Walls"])
        if (wall["Name"] == "HallWallEast") wall["Openings"][0]["Center"] = after.z;
    std::ofstream(paths->directory() + "/house.json") << doc.dump(1);
    const app::LevelPlan moved = app::drawLevelPlan(1, 0);
    std::filesystem::remove_all(dir);

    auto at = [](const app::LevelPlan& plan, glm::vec3 p) {
        const glm::vec2 px = plan.toPixel(p);
        return plan.raster.pixel(int(px.x), int(px.y));
    };
    EXPECT_FALSE(looksLikeWall(at(shipped, before)));
    EXPECT_TRUE(looksLikeWall(at(shipped, after)));
    EXPECT_TRUE(looksLikeWall(at(moved, before)));
    EXPECT_FALSE(looksLikeWall(at(moved, after)));
}

}  // namespace
