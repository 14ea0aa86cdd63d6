// The level plan draws the furniture the level is built with: a bed moved in the data directory's
// furniture.json shows where it now stands, and no longer where it stood.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/level_map.h"
#include "content/house/furniture_table.h"
#include "tests/app/plan_data_dir.h"

namespace {

// Furniture colour, or furniture under a trigger box's faint fill.
bool looksLikeFurniture(app::Rgb c) {
    const app::Rgb f = app::kFurnitureColour;
    return std::abs(c.r - f.r) < 12 && std::abs(c.g - f.g) < 12 && std::abs(c.b - f.b) < 24;
}

TEST(FurniturePlan, ABedMovedInTheDataDirectoryIsDrawnWhereItNowStands) {
    const plantest::DesignerDataDir data;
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
    data.write("furniture.json", doc);
    const app::LevelPlan moved = app::drawLevelPlan(3, 0);

    using plantest::colourAt;
    EXPECT_TRUE(looksLikeFurniture(colourAt(shipped, before)));
    EXPECT_FALSE(looksLikeFurniture(colourAt(shipped, after)));
    EXPECT_FALSE(looksLikeFurniture(colourAt(moved, before)));
    EXPECT_TRUE(looksLikeFurniture(colourAt(moved, after)));
}

}  // namespace
