// The level plan draws the house the level is built with: a doorway moved in the data directory's
// house.json shows as an opening where it now is, and wall where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/level_map.h"
#include "content/house/house_plan.h"
#include "tests/app/plan_data_dir.h"

namespace {

// Wall colour, or wall under a trigger box's faint fill.
bool looksLikeWall(app::Rgb c) {
    const app::Rgb w = app::kWallColour;
    return std::abs(c.r - w.r) < 16 && std::abs(c.g - w.g) < 16 && std::abs(c.b - w.b) < 16;
}

TEST(HousePlanMap, ADoorwayMovedInTheDataDirectoryIsDrawnWhereItNowIs) {
    const plantest::DesignerDataDir data;
    // On the hall's east wall: the kitchen's doorway as shipped, and where the file moves it.
    const glm::vec3 before{3.0f, 0.0f, -7.5f}, after{3.0f, 0.0f, -4.0f};

    const app::LevelPlan shipped = app::drawLevelPlan(1, 0);
    nlohmann::json doc = nlohmann::json::parse(house::builtInHouseText());
    for (auto& wall : doc["Walls"])
        if (wall["Name"] == "HallWallEast") wall["Openings"][0]["Center"] = after.z;
    data.write("house.json", doc);
    const app::LevelPlan moved = app::drawLevelPlan(1, 0);

    using plantest::colourAt;
    EXPECT_FALSE(looksLikeWall(colourAt(shipped, before)));
    EXPECT_TRUE(looksLikeWall(colourAt(shipped, after)));
    EXPECT_TRUE(looksLikeWall(colourAt(moved, before)));
    EXPECT_FALSE(looksLikeWall(colourAt(moved, after)));
}

}  // namespace
