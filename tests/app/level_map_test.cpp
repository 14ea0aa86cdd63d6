// The level plan puts its markers where the scene has them: the spawn and the van carry their
// colours at their own map positions, for levels whose spawns lie in different parts of the house,
// and a spawn or a patrol a designer moved in the data directory is drawn where it was moved to.
#include "app/level_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/levels/enemy_patrols.h"
#include "content/levels/level_table.h"
#include "engine/platform/data_paths.h"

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
    auto at = [](const app::LevelPlan& plan, glm::vec3 p) {
        const glm::vec2 px = plan.toPixel(p);
        return plan.raster.pixel(int(px.x), int(px.y));
    };
    const struct {
        int level;
        app::Rgb study;
    } cases[] = {{3, app::kLockedDoorColour}, {6, app::kDoorColour}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        const app::LevelPlan plan = app::drawLevelPlan(c.level, 0);
        EXPECT_EQ(at(plan, kitchenDoorway), app::kDoorColour);
        EXPECT_EQ(at(plan, studyDoorway), c.study);
    }
}

TEST(LevelPlan, ASpawnAndAPatrolMovedInTheDataDirectoryAreDrawnWhereTheyWereMovedTo) {
    const std::string dir = testing::TempDir() + "/level_plan_data." + std::to_string(::getpid());
    std::string error;
    auto paths = eng::DataPaths::open(eng::DataPaths::Sources{dir, "", ""}, error);
    ASSERT_TRUE(paths) << error;
    eng::DataPaths::setCurrent(*paths);
    nlohmann::json table = nlohmann::json::parse(level::builtInLevelTable());
    table["levels"][3]["Spawn"] = {{"position", {0, -12}}, {"yaw", 0}};
    std::ofstream(paths->directory() + "/levels.json") << table.dump();
    nlohmann::json patrols = nlohmann::json::parse(characters::builtInPatrols());
    patrols["levels"][3]["enemies"][0]["waypoints"] = {{-32, -46}, {-16, -46}, {-16, -57}, {-32, -57}};
    std::ofstream(paths->directory() + "/enemy_patrols.json") << patrols.dump();

    const app::LevelPlan plan = app::drawLevelPlan(4, 0);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(plan.spawn, glm::vec3(0.0f, 0.0f, -12.0f));
    const glm::vec2 spawn = plan.toPixel(plan.spawn);
    EXPECT_EQ(plan.raster.pixel(int(spawn.x), int(spawn.y)), app::kSpawnColour);
    const glm::vec2 wasSpawn = plan.toPixel({0.0f, 0.0f, -28.0f});
    EXPECT_NE(plan.raster.pixel(int(wasSpawn.x), int(wasSpawn.y)), app::kSpawnColour);
    // The monster stands at its loop's first waypoint.
    const glm::vec2 monster = plan.toPixel({-32.0f, 0.0f, -46.0f});
    EXPECT_EQ(plan.raster.pixel(int(monster.x), int(monster.y)), app::kPatrolColour);
    const glm::vec2 wasMonster = plan.toPixel({-32.0f, 0.0f, -42.0f});
    EXPECT_NE(plan.raster.pixel(int(wasMonster.x), int(wasMonster.y)), app::kPatrolColour);
}

// The first build of the level in a process (no earlier scene's mesh to lean on) checks the
// spawn against the navigation mesh being built with it: one in the shed is refused.
TEST(LevelPlan, ASpawnOffTheNavigationMeshIsRefusedOnTheLevelsFirstBuild) {
    const std::string dir = testing::TempDir() + "/level_plan_off_mesh." + std::to_string(::getpid());
    std::string error;
    auto paths = eng::DataPaths::open(eng::DataPaths::Sources{dir, "", ""}, error);
    ASSERT_TRUE(paths) << error;
    eng::DataPaths::setCurrent(*paths);
    nlohmann::json table = nlohmann::json::parse(level::builtInLevelTable());
    table["levels"][2]["Spawn"] = {{"position", {0, -52}}, {"yaw", 0}};
    std::ofstream(paths->directory() + "/levels.json") << table.dump();

    const app::LevelPlan plan = app::drawLevelPlan(3, 0);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(plan.spawn, level::shippedLevelTable().levels[2].spawn->position);
}

}  // namespace
