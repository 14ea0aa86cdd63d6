// The level plan puts its markers where the scene has them: the spawn and the van carry their
// colours at their own map positions, for levels whose spawns lie in different parts of the house,
// and a spawn or a patrol a designer moved in the data directory is drawn where it was moved to.
#include "app/level_map.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/levels/enemy_patrols.h"
#include "content/levels/level_table.h"
#include "tests/app/plan_data_dir.h"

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

// A door shows as its leaf across the doorway (most leaves have no collider, and the lintel over
// the doorway is no wall); the study's is dark red on a level that keeps it locked.
TEST(LevelPlan, DoorsShowAcrossTheirDoorwaysAndTheStudysOnlyLockedWhereTheLevelLocksIt) {
    const glm::vec3 kitchenDoorway{3.0f, 0.0f, -7.5f}, studyDoorway{3.0f, 0.0f, -22.0f};
    using plantest::colourAt;
    const struct {
        int level;
        app::Rgb study;
    } cases[] = {{3, app::kLockedDoorColour}, {6, app::kDoorColour}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        const app::LevelPlan plan = app::drawLevelPlan(c.level, 0);
        EXPECT_EQ(colourAt(plan, kitchenDoorway), app::kDoorColour);
        EXPECT_EQ(colourAt(plan, studyDoorway), c.study);
    }
}

TEST(LevelPlan, ASpawnAndAPatrolMovedInTheDataDirectoryAreDrawnWhereTheyWereMovedTo) {
    const plantest::DesignerDataDir data;
    nlohmann::json table = nlohmann::json::parse(level::builtInLevelTable());
    table["levels"][3]["Spawn"] = {{"position", {0, -12}}, {"yaw", 0}};
    data.write("levels.json", table);
    nlohmann::json patrols = nlohmann::json::parse(characters::builtInPatrols());
    patrols["levels"][3]["enemies"][0]["waypoints"] = {{-32, -46}, {-16, -46}, {-16, -57}, {-32, -57}};
    data.write("enemy_patrols.json", patrols);

    const app::LevelPlan plan = app::drawLevelPlan(4, 0);
    EXPECT_EQ(plan.spawn, glm::vec3(0.0f, 0.0f, -12.0f));
    using plantest::colourAt;
    EXPECT_EQ(colourAt(plan, plan.spawn), app::kSpawnColour);
    EXPECT_NE(colourAt(plan, {0.0f, 0.0f, -28.0f}), app::kSpawnColour);
    // The monster stands at its loop's first waypoint.
    EXPECT_EQ(colourAt(plan, {-32.0f, 0.0f, -46.0f}), app::kPatrolColour);
    EXPECT_NE(colourAt(plan, {-32.0f, 0.0f, -42.0f}), app::kPatrolColour);
}

// The first build of the level in a process (no earlier scene's mesh to lean on) checks the
// spawn against the navigation mesh being built with it: one in the shed is refused.
TEST(LevelPlan, ASpawnOffTheNavigationMeshIsRefusedOnTheLevelsFirstBuild) {
    const plantest::DesignerDataDir data;
    nlohmann::json table = nlohmann::json::parse(level::builtInLevelTable());
    table["levels"][2]["Spawn"] = {{"position", {0, -52}}, {"yaw", 0}};
    data.write("levels.json", table);

    const app::LevelPlan plan = app::drawLevelPlan(3, 0);
    EXPECT_EQ(plan.spawn, level::shippedLevelTable().levels[2].spawn->position);
}

}  // namespace
