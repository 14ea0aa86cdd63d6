// A door that re-routes agents: a wall across the room with a doorway in the middle and a gap at
// its far end; an obstacle in the doorway sends paths and walking agents round by the gap while
// it is on, and lets them through once it is off.
#include <algorithm>

#include "engine/nav/nav_mesh_obstacle.h"
#include "nav_test_scene.h"

namespace nav_test {
namespace {

const glm::vec3 kWest{-5, 0, 0}, kEast{5, 0, 0};
constexpr float kStraight = 11.0f;  // through the doorway, with room for the path's corners
constexpr float kRound = 15.0f;     // by the gap at z 7..10

class ObstacleScene : public NavScene {
protected:
    // The wall along x = 0: closed from z = -10 to -1 and from 1 to 7, the doorway between.
    eng::NavMeshObstacle& build(bool doorActive, bool doorEnabled = true) {
        eng::NavMeshObstacle* door = nullptr;
        load([&](eng::Scene& s) {
            box(s, "WallSouth", {0, 1.5f, -5.5f}, {0.4f, 3, 9});
            box(s, "WallNorth", {0, 1.5f, 4.0f}, {0.4f, 3, 6});
            eng::GameObject& d = s.create("Door");
            d.transform().setPosition({0, 0, 0});
            d.transform().setEulerAngles({0, 90, 0});  // the box turned a quarter: its X runs along the wall
            door = &d.addComponent<eng::NavMeshObstacle>();
            door->center = {0, 1, 0};
            door->size = {2.0f, 2.0f, 1.0f};
            door->setEnabled(doorEnabled);
            d.setActive(doorActive);
        });
        return *door;
    }
    float way() { return pathLength(mesh().findPath(kWest, kEast)); }
};

TEST_F(ObstacleScene, PathsGoRoundTheDoorWhileItIsOnAndThroughItOnceItIsOff) {
    eng::NavMeshObstacle& door = build(true);
    ASSERT_GT(mesh().gatePolygonCount(door), 0) << "the doorway's floor is cut into polygons of its own";
    EXPECT_TRUE(door.blocking());
    EXPECT_GT(way(), kRound);

    door.setEnabled(false);
    EXPECT_FALSE(door.blocking());
    EXPECT_LT(way(), kStraight);

    door.gameObject().setActive(true);
    door.setEnabled(true);
    EXPECT_GT(way(), kRound);
    door.gameObject().setActive(false);
    EXPECT_LT(way(), kStraight) << "deactivating the object opens it too";
    const std::vector<glm::vec3> p = mesh().findPath(kWest, kEast);
    EXPECT_LT(glm::distance(p.back(), kEast), 0.25f) << "all the way, to within a voxel of the floor";
}

// A second load of the same room takes the first build's result: its door starts as its own
// build says, and closing or opening one mesh's door leaves the other mesh alone.
TEST_F(ObstacleScene, AMeshReusedFromAnEarlierBuildKeepsItsDoorToItself) {
    eng::NavMeshObstacle& door = build(true);
    const eng::NavMeshGeometry geometry = eng::NavMesh::collect(*engine.scenes().activeScene());
    door.setEnabled(false);  // opens the current mesh's door
    EXPECT_LT(way(), kStraight);

    const size_t copied = eng::NavMesh::buildCounts().copied;
    auto second = eng::NavMesh::build(geometry, settings);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(eng::NavMesh::buildCounts().copied, copied + 1);
    EXPECT_EQ(second->polygonCount(), mesh().polygonCount());
    EXPECT_TRUE(second->isBlocked(door)) << "closed, as the door was at the build";
    EXPECT_GT(pathLength(second->findPath(kWest, kEast)), kRound);
    EXPECT_LT(way(), kStraight) << "the current mesh's door is still open";

    second->setBlocked(door, false);
    mesh().setBlocked(door, true);
    EXPECT_LT(pathLength(second->findPath(kWest, kEast)), kStraight);
    EXPECT_GT(way(), kRound);
}

TEST_F(ObstacleScene, AnObstacleThatStartsOffIsKnownAndClosesWhenSwitchedOn) {
    for (bool viaObject : {true, false}) {
        SCOPED_TRACE(viaObject ? "object inactive at the build" : "component disabled at the build");
        eng::NavMeshObstacle& door = viaObject ? build(false) : build(true, false);
        EXPECT_GT(mesh().gatePolygonCount(door), 0);
        EXPECT_FALSE(door.blocking());
        EXPECT_LT(way(), kStraight);
        if (viaObject)
            door.gameObject().setActive(true);
        else
            door.setEnabled(true);
        EXPECT_TRUE(door.blocking());
        EXPECT_GT(way(), kRound);
    }
}

TEST_F(ObstacleScene, AnAgentOnItsWayFindsAnotherWayWhenTheDoorShuts) {
    eng::NavMeshObstacle& door = build(true);
    door.setEnabled(false);
    eng::GameObject& walker = engine.scenes().activeScene()->create("Walker");
    walker.transform().setPosition(kWest);
    auto& agent = walker.addComponent<eng::NavMeshAgent>();
    agent.stoppingDistance = 0.3f;
    ASSERT_TRUE(agent.setDestination(kEast));
    frames(20);
    ASSERT_LT(walker.transform().position().x, -2.0f) << "still short of the doorway";
    door.setEnabled(true);
    float furthestNorth = -1e9f;
    for (int i = 0; i < 60 * 12 && !agent.hasArrived(); ++i) {
        frames(1);
        const glm::vec3 at = walker.transform().position();
        furthestNorth = std::max(furthestNorth, at.z);
        ASSERT_FALSE(std::abs(at.x) < 0.5f && std::abs(at.z) < 1.0f) << "walked through the shut door";
    }
    EXPECT_TRUE(agent.hasArrived());
    EXPECT_GT(furthestNorth, 6.5f) << "went round by the gap";
}

}  // namespace
}  // namespace nav_test
