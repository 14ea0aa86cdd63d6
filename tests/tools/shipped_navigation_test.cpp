// The navigation mesh baked with the game is the one a level load builds: the first load of the
// real GamePlay takes it without voxelising the yard, and finds the paths a fresh build finds.
#include "content/bake/shipped_navigation.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/house/house_layout.h"
#include "content/house/house_navigation.h"
#include "content/levels/level_table.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation_system.h"
#include "tests/support/program_world.h"

namespace {

// The game's subsystems and scenes, GamePlay loaded as a level press loads it.
class Level : public ProgramWorld {
public:
    Level() {
        load(firstSceneName());
        frames(1);
        load("GamePlay");
    }
    // Every level's spawn point to the van's keypad and to the next level's spawn point.
    static std::vector<std::vector<glm::vec3>> paths() {
        eng::NavMesh* nav = eng::NavMesh::current();
        EXPECT_NE(nav, nullptr);
        std::vector<std::vector<glm::vec3>> out;
        const auto& levels = level::shippedLevelTable().levels;
        for (size_t i = 0; nav && i < levels.size(); ++i) {
            const glm::vec3 from = levels[i].spawn->position;
            out.push_back(nav->findPath(from, house::kVanKeypadSpot));
            out.push_back(nav->findPath(from, levels[(i + 1) % levels.size()].spawn->position));
        }
        return out;
    }
};

struct Shipped {
    explicit Shipped(std::span<const unsigned char> bytes) { house::useShippedNavigation(bytes); }
    ~Shipped() { house::useShippedNavigation({}); }
};

TEST(ShippedNavigation, TheFirstLevelLoadTakesItAndFindsThePathsAFreshBuildFinds) {
    ASSERT_FALSE(house::shippedNavigation().empty());
    std::vector<std::vector<glm::vec3>> shippedPaths;
    int shippedPolygons = 0;
    {
        Shipped shipped(house::shippedNavigation());
        eng::NavMesh::forgetBuilds();
        const eng::NavMeshBuildCounts before = eng::NavMesh::buildCounts();
        Level level;
        const eng::NavMeshBuildCounts after = eng::NavMesh::buildCounts();
        EXPECT_EQ(after.shipped, before.shipped + 1);
        EXPECT_EQ(after.voxelised, before.voxelised) << "the yard voxelised again";
        EXPECT_EQ(level.countLog("shipped navigation mesh is not of this geometry"), 0);
        shippedPaths = Level::paths();
        ASSERT_NE(eng::NavMesh::current(), nullptr);
        shippedPolygons = eng::NavMesh::current()->polygonCount();
    }

    eng::NavMesh::forgetBuilds();
    const size_t voxelised = eng::NavMesh::buildCounts().voxelised;
    Level fresh;
    EXPECT_EQ(eng::NavMesh::buildCounts().voxelised, voxelised + 1);
    ASSERT_NE(eng::NavMesh::current(), nullptr);
    EXPECT_EQ(eng::NavMesh::current()->polygonCount(), shippedPolygons);
    const std::vector<std::vector<glm::vec3>> freshPaths = Level::paths();
    ASSERT_EQ(freshPaths.size(), shippedPaths.size());
    for (size_t i = 0; i < freshPaths.size(); ++i) {
        EXPECT_GE(freshPaths[i].size(), 2u) << "path " << i;
        EXPECT_EQ(freshPaths[i], shippedPaths[i]) << "path " << i;
    }
}

}  // namespace
