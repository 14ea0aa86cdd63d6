// The house and yard as the levels use them, built headless at a fixed step with the furniture and
// doors: big enough for the game's speeds, every room reached through its doorway, walls that stop
// the player, every spawn point on walkable floor with a way to every search spot, goal and the van.
#include "content/house/house_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/house/house_layout.h"
#include "content/levels/level_parts.h"
#include "content/levels/level_table.h"
#include "engine/controls/first_person_controller.h"
#include "engine/controls/player_controls.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/game_world.h"
#include "tests/support/scene_driver.h"

namespace {

class HouseWorld : public GameWorld {
public:
    HouseWorld() {
        engine.addSubsystem<eng::InputSystem>();
        engine.addSubsystem<eng::PhysicsWorld>();
        engine.addSubsystem<eng::NavigationSystem>();
        eng::installPlayerControls(engine);
        engine.scenes().registerScene("House", [](eng::SceneRecipe& r) {
            addHouseSceneSteps(r);
            r.step("player", level::buildPlayer);
        });
        load("House");
        player().setActive(true);
        frames(2);
    }
    eng::GameObject& player() { return *engine.findPath("Player"); }
    void teleportPlayer(glm::vec3 at, float yaw) {
        player().transform().setPosition(at);
        player().getComponent<eng::FirstPersonController>()->setView(yaw, 0.0f);
        engine.subsystem<eng::PhysicsWorld>()->syncTransforms();
    }
    // Levels from the sixth on unlock the study; until then its doorway is closed to navigation.
    void unlockStudy() {
        eng::GameObject* door = engine.findPath("Doors/LockedDoor");
        ASSERT_NE(door, nullptr);
        door->setTag("Untagged");
        frames(1);
    }
};

eng::NavMesh& navMesh() {
    eng::NavMesh* nav = eng::NavMesh::current();
    if (!nav) throw std::runtime_error("no navigation mesh");
    return *nav;
}

// Where a path first crosses the wall line `line` on `axis`, along the other axis; NAN if never.
float crossing(const std::vector<glm::vec3>& path, int axis, float line) {
    const int other = axis == 0 ? 2 : 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const glm::vec3 a = path[i - 1], b = path[i];
        if ((a[axis] - line) * (b[axis] - line) < 0)
            return a[other] + (b[other] - a[other]) * (line - a[axis]) / (b[axis] - a[axis]);
    }
    return NAN;
}

TEST(HouseScene, RoomsHallsAndYardAreBigEnoughForTheGamesSpeeds) {
    for (const house::Area& room : {house::kLivingRoom, house::kBedroom, house::kKitchen, house::kStudy}) {
        EXPECT_GE(room.size().x, 12.0f);
        EXPECT_GE(room.size().y, 12.0f);
    }
    EXPECT_GE(house::kHall.size().x, 4.0f);
    EXPECT_GE(house::kYard.size().x, 60.0f);
    EXPECT_GE(house::kYard.size().y, 60.0f);
    HouseWorld w;
    ASSERT_NE(eng::NavMesh::current(), nullptr);
    // Static geometry is merged: a modest number of draw items for a house this size.
    EXPECT_LT(w.engine.findObjectsOfType<eng::MeshRenderer>().size(), 200u);
}

struct DoorCase {
    const char* room;
    house::Area area;
    house::Doorway door;
};

TEST(HouseScene, EveryRoomIsReachedFromTheYardThroughItsDoorway) {
    HouseWorld w;
    w.unlockStudy();
    const glm::vec3 yard = level::shippedLevelTable().levels[1].spawn->position;
    for (const DoorCase& c : {DoorCase{"living room", house::kLivingRoom, house::kLivingRoomDoor},
                              DoorCase{"bedroom", house::kBedroom, house::kBedroomDoor},
                              DoorCase{"kitchen", house::kKitchen, house::kKitchenDoor},
                              DoorCase{"study", house::kStudy, house::kStudyDoor}}) {
        const auto path = navMesh().findPath(yard, c.area.center());
        ASSERT_GE(path.size(), 3u) << c.room;
        EXPECT_TRUE(c.area.contains(path.back())) << c.room;
        EXPECT_LT(std::abs(crossing(path, 2, house::kFront) - house::kFrontDoor.center.x), house::kDoorWidth * 0.5f)
            << c.room << " not by the front door";
        EXPECT_LT(std::abs(crossing(path, 0, c.door.center.x) - c.door.center.z), house::kDoorWidth * 0.5f)
            << c.room << " not by its own door";
    }
}

struct WallCase {
    const char* what;
    glm::vec3 start;
    float yaw;    // the transform's convention: 0 faces -Z, 90 faces -X, -90 faces +X
    int axis;     // 0 x, 2 z: the axis the wall stops
    float limit;  // the wall's face: the player stays on the start's side of it
};

class WallStops : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallStops, WalkingIntoAWallForTwoSecondsEndsAtTheWall) {
    const WallCase& c = GetParam();
    HouseWorld w;
    w.teleportPlayer(c.start, c.yaw);
    auto* input = w.engine.subsystem<eng::InputSystem>();
    input->setVirtualMove({0.0f, 1.0f});  // full forward, twenty metres' worth at the level's speed
    w.seconds(2.0);
    input->setVirtualMove({0.0f, 0.0f});
    const glm::vec3 p = w.player().transform().position();
    EXPECT_GT((c.start[c.axis] - c.limit) * (p[c.axis] - c.limit), 0.0f) << c.what << ": went to " << p[c.axis];
    EXPECT_LT(std::abs(p[c.axis] - c.limit), 1.0f)
        << c.what << ": did not reach the wall, stopped at " << p.x << ", " << p.y << ", " << p.z;
}

const float kFace = house::kWallThickness * 0.5f;
INSTANTIATE_TEST_SUITE_P(
    House, WallStops,
    ::testing::Values(
        WallCase{"front wall from the yard", {12.0f, 0, 6.0f}, 0.0f, 2, house::kFront + kFace},
        WallCase{"hall wall from the hall", {0.0f, 0, -12.0f}, 90.0f, 0, house::kHallWestX + kFace},
        WallCase{
            "hall wall between the kitchen and study doors", {0.0f, 0, -15.0f}, -90.0f, 0, house::kHallEastX - kFace},
        WallCase{"west fence from the yard", {-50.0f, 0, 20.0f}, 90.0f, 0, house::kYardWest}));

TEST(HouseScene, EverySpawnPointIsOnTheFloorWithAWayToEverySpotALevelAsksFor) {
    HouseWorld w;
    w.unlockStudy();
    const level::LevelTable& shipped = level::shippedLevelTable();
    std::vector<glm::vec3> spots = {house::kBedSpot,       house::kDrawersSpot,   house::kFridgeSpot,
                                    house::kCupBoardSpot,  house::kWoodenBoxSpot, house::kSecondDrawersSpot,
                                    house::kVanKeypadSpot, house::kRadioSpot};
    for (const level::GoalPlace& goal : shipped.goals) spots.push_back(goal.position);
    for (int i = 0; i < level::kLevelCount; ++i) {
        glm::vec3 on;
        const glm::vec3 spawn = shipped.levels[static_cast<size_t>(i)].spawn->position;
        ASSERT_TRUE(navMesh().samplePosition(spawn, 0.5f, on)) << "spawn of level " << i + 1;
        for (const glm::vec3& spot : spots) {
            const auto path = navMesh().findPath(spawn, spot);
            ASSERT_FALSE(path.empty()) << "level " << i + 1;
            // Furniture stands on the spot itself: the walk ends beside it.
            EXPECT_LT(glm::length(glm::vec2(path.back().x - spot.x, path.back().z - spot.z)), 2.5f)
                << "level " << i + 1 << " to (" << spot.x << ", " << spot.z << ")";
        }
    }
}

TEST(HouseScene, ThePlayerWalksFromTheGardenPathIntoTheKitchenAtTheLevelsSpeed) {
    HouseWorld w;
    w.player().getComponent<eng::FirstPersonController>()->walkSpeed = 10.0f;
    w.teleportPlayer(level::shippedLevelTable().levels[1].spawn->position, 0.0f);
    auto r = w.drive.run(std::vector<std::string>{"goto", "KitchenLampWest", "20"});
    const glm::vec3 p = w.player().transform().position();
    ASSERT_TRUE(r.ok) << r.error << " at " << p.x << ", " << p.z;
    EXPECT_TRUE(house::kKitchen.contains(w.player().transform().position()));
}

}  // namespace
