// The level plan draws the furniture the level is built with: a bed moved in the data directory's
// furniture.json shows where it now stands, and no longer where it stood.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/level_map.h"
#include "content/house/furniture_table.h"
#include "engine/platform/data_paths.h"

namespace {

// Furniture colour, or furniture under a trigger box's faint fill.
bool looksLikeFurniture(app::Rgb c) {
    const app::Rgb f = app::kFurnitureColour;
    return std::abs(c.r - f.r) < 12 && std::abs(c.g - f.g) < 12 && std::abs(c.b - f.b) < 24;
}

TEST(FurniturePlan, ABedMovedInTheDataDirectoryIsDrawnWhereItNowStands) {
    const std::string dir = testing::TempDir() + "/furniture_plan." + std::to_string(::getpid());
    std::string error;
    auto paths = eng::DataPaths::open(eng::DataPaths::Sources{dir, "", ""}, error);
    ASSERT_TRUE(paths) << error;
    eng::DataPaths::setCurrent(*paths);
    // A point on the bed's solid, clear of its label: towards its head, off its middle line.
    const glm::vec3 before{-23.355f, 0.0f, -25.3f}, after{8.6f, 0.0f, -11.8f};

    const app::LevelPlan shipped = app::drawLevelPlan(3, 0);
    nlohmann::json doc = nlohmann::json::parse(house::builtInFurnitureText());
    for (auto& piece : doc["furniture"])
        if (piece["name"] == "Bed") {
            piece["room"] = "Kitchen";
            piece["position"] = {8, 0, -11};
            piece["yaw"] = 0;
        }
    std::ofstream(paths->directory() + "/furniture.json") << doc.dump(1);
    const app::LevelPlan moved = app::drawLevelPlan(3, 0);
    std::filesystem::remove_all(dir);

    auto at = [](const app::LevelPlan& plan, glm::vec3 p) {
        const glm::vec2 px = plan.toPixel(p);
        return plan.raster.pixel(int(px.x), int(px.y));
    };
    EXPECT_TRUE(looksLikeFurniture(at(shipped, before)));
    EXPECT_FALSE(looksLikeFurniture(at(shipped, after)));
    EXPECT_FALSE(looksLikeFurniture(at(moved, before)));
    EXPECT_TRUE(looksLikeFurniture(at(moved, after)));
}

}  // namespace
