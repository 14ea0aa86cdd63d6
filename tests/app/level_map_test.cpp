// The level plan puts its markers where the scene has them: the spawn and the van carry their
// colours at their own map positions, for levels whose spawns lie in different parts of the house.
#include "app/level_map.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelPlan, SpawnAndVanCarryTheirMarkerColoursAtTheirMapPositions) {
    struct Case {
        int level, mode;
    };
    for (Case c : {Case{3, 0}, Case{15, 1}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " mode " << c.mode);
        const app::LevelPlan plan = app::drawLevelPlan(c.level, c.mode);
        ASSERT_EQ(plan.raster.width(), app::kPlanWidth);
        ASSERT_EQ(plan.raster.height(), app::kPlanHeight);
        const glm::vec2 spawn = plan.toPixel(plan.spawn);
        EXPECT_EQ(plan.raster.pixel(int(spawn.x), int(spawn.y)), app::kSpawnColour);
        ASSERT_TRUE(plan.hasVan);
        const glm::vec2 van = plan.toPixel(plan.van);
        EXPECT_EQ(plan.raster.pixel(int(van.x), int(van.y)), app::kVanColour);
        // Both inside the plan's drawing area, not the legend.
        for (glm::vec2 p : {spawn, van}) {
            EXPECT_GT(p.x, 0.0f);
            EXPECT_LT(p.x, 1200.0f);
            EXPECT_GT(p.y, 0.0f);
            EXPECT_LT(p.y, float(app::kPlanHeight));
        }
    }
}

}  // namespace
