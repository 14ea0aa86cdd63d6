// The house scene driven by hand at a fixed step, headless: it loads with a navigation mesh,
// its walls stop the player, the player can be walked from room to room, the monster follows
// the player around the walls, and the level music plays.
#include "content/house_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/clip_catalogue.h"
#include "content/house_layout.h"
#include "engine/anim/animator.h"
#include "engine/controls/first_person_controller.h"
#include "engine/controls/player_controls.h"
#include "engine/controls/touch_controls.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/game_test_support.h"

namespace {

// Runs frames on the world's engine, as the program's script runner does.
class FrameHost : public eng::AutomationHost {
public:
    explicit FrameHost(eng::Engine& e) : e_(e) {}
    bool runUntil(const std::function<bool()>& done, double timeout) override {
        for (double t = 0; t < timeout; t += GameWorld::kStep) {
            if (done()) return true;
            e_.runFrame(GameWorld::kStep);
        }
        return done();
    }
    void runFrames(int n) override {
        for (int i = 0; i < n; ++i) e_.runFrame(GameWorld::kStep);
    }
    float frameSeconds() const override { return GameWorld::kStep; }
    bool headless() const override { return true; }

private:
    eng::Engine& e_;
};

class HouseWorld : public GameWorld {
public:
    HouseWorld() {
        engine.addSubsystem<eng::InputSystem>();
        engine.addSubsystem<eng::PhysicsWorld>();
        engine.addSubsystem<eng::NavigationSystem>();
        eng::installPlayerControls(engine);
        // The clip catalogue rides on a persistent object, as the first scene sets it up.
        auto& keeper = engine.scenes().persistentScene().create("Catalogue");
        fillClipCatalogue(keeper.addComponent<AudioClipsSource>());
        engine.scenes().registerScene("House", addHouseSceneSteps);
        load("House");
        frames(2);
    }
    eng::GameObject& object(const std::string& name) {
        eng::GameObject* go = engine.findIncludingInactive(name);
        if (!go) throw std::runtime_error("no object " + name);
        return *go;
    }
    eng::GameObject& player() { return object("Player"); }
    eng::GameObject& monster() { return object("Monster"); }
    eng::CommandResult run(const std::vector<std::string>& words) {
        const eng::ScriptCommand* cmd = engine.automation().command(words.at(0));
        if (!cmd) return eng::CommandResult::failure("no command " + words[0]);
        return (*cmd)(std::vector<std::string>(words.begin() + 1, words.end()), host);
    }
    // Puts the player somewhere at once, facing -Z.
    void teleportPlayer(glm::vec3 at) {
        player().transform().setPosition(at);
        engine.subsystem<eng::PhysicsWorld>()->syncTransforms();
    }
    FrameHost host{engine};
};

eng::NavMesh& navMesh() {
    eng::NavMesh* nav = eng::NavMesh::current();
    if (!nav) throw std::runtime_error("no navigation mesh");
    return *nav;
}

TEST(HouseScene, LoadsWithItsCastANavigationMeshAndAFewDrawItems) {
    HouseWorld w;
    ASSERT_NE(eng::NavMesh::current(), nullptr);
    EXPECT_GT(navMesh().polygonCount(), 10);
    EXPECT_EQ(w.player().tag(), "Player");
    EXPECT_EQ(w.monster().tag(), "Enemy");
    EXPECT_EQ(w.object("SausageVan").tag(), "Van");
    // The player's camera is the main camera and the first child, the one the controller pitches.
    ASSERT_NE(eng::Camera::main(), nullptr);
    EXPECT_EQ(&eng::Camera::main()->gameObject(), w.player().child(0));
    EXPECT_EQ(w.player().child(0)->tag(), "MainCamera");
    auto* fpc = w.player().getComponent<eng::FirstPersonController>();
    ASSERT_NE(fpc, nullptr);
    EXPECT_FLOAT_EQ(fpc->walkSpeed, 3.5f);
    EXPECT_FLOAT_EQ(fpc->runSpeed, 6.0f);
    // The controls canvas is the first child of PlayerControls.
    ASSERT_NE(w.object("PlayerControls").child(0), nullptr);
    EXPECT_NE(w.object("PlayerControls").child(0)->getComponent<eng::TouchControls>(), nullptr);
    // The puzzle furniture and its moving parts are there by name.
    for (const char* name : {"Pillow", "Drawers", "Drawer", "Drawer2", "Fridge", "FridgeDoor", "CupBoard",
                             "CupBoardDoor", "WoodenBox", "Bed", "Sofa", "Table"})
        EXPECT_NO_THROW(w.object(name)) << name;
    EXPECT_NE(w.object("WoodenBox").find("LeftDoor"), nullptr);
    EXPECT_NE(w.object("SausageVan").find("RightDoor"), nullptr);
    // Static geometry is merged: the whole scene stays within a modest number of draw items.
    EXPECT_LT(w.engine.findObjectsOfType<eng::MeshRenderer>().size(), 120u);
}

TEST(HouseScene, FurnitureAndWallsAreObstaclesOnTheNavigationMesh) {
    HouseWorld w;
    glm::vec3 on;
    // Open floor is walkable (the mesh lies within a voxel or two of the floor); under the sofa,
    // the bed, the fridge and the van there is no mesh.
    EXPECT_TRUE(navMesh().samplePosition(house::kLivingRoom.center() + glm::vec3(-3, 0, 1), 0.3f, on));
    for (const char* name : {"Sofa", "Bed", "Fridge", "SausageVan"}) {
        const glm::vec3 at = w.object(name).transform().position();
        EXPECT_FALSE(navMesh().samplePosition(at, 0.3f, on)) << name;
    }
    // From the yard to the kitchen the path bends through the front door and the kitchen door.
    auto path = navMesh().findPath(house::kPlayerSpawn, house::kKitchen.center());
    ASSERT_GE(path.size(), 3u);
    EXPECT_TRUE(house::kKitchen.contains(path.back()));
    bool viaFrontDoor = false;
    for (size_t i = 1; i < path.size(); ++i) {
        const glm::vec3 a = path[i - 1], b = path[i];
        if ((a.z - house::kFront) * (b.z - house::kFront) < 0) {
            const float x = a.x + (b.x - a.x) * (house::kFront - a.z) / (b.z - a.z);
            viaFrontDoor = std::abs(x - house::kFrontDoorX) < house::kDoorWidth * 0.5f;
        }
    }
    EXPECT_TRUE(viaFrontDoor);
}

struct WallCase {
    const char* what;
    glm::vec3 start;
    float yaw;    // the transform's convention: 0 faces -Z, 90 faces -X, -90 faces +X
    int axis;     // 0 x, 2 z: the axis the wall stops
    float limit;  // the player's position on that axis must stay on the start's side of it
};

class WallStops : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallStops, WalkingIntoAWallForThreeSecondsEndsAtTheWall) {
    const WallCase& c = GetParam();
    HouseWorld w;
    w.teleportPlayer(c.start);
    auto* fpc = w.player().getComponent<eng::FirstPersonController>();
    fpc->setView(c.yaw, 0.0f);
    auto* input = w.engine.subsystem<eng::InputSystem>();
    input->setVirtualMove({0.0f, 1.0f});  // full forward
    w.seconds(3.0);                       // ten metres' worth of walking
    input->setVirtualMove({0.0f, 0.0f});
    const glm::vec3 p = w.player().transform().position();
    const float startSide = c.start[c.axis] - c.limit, endSide = p[c.axis] - c.limit;
    EXPECT_GT(startSide * endSide, 0.0f) << c.what << ": went through to " << p[c.axis];
    // It did walk up to the wall rather than stand still.
    EXPECT_LT(std::abs(p[c.axis] - c.limit), 0.8f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    House, WallStops,
    ::testing::Values(
        // Limits: the wall's face plus the player's radius, less a little.
        WallCase{"front wall from the yard", {6.5f, 0, 3.0f}, 0.0f, 2, house::kFront + 0.1f},
        WallCase{"front wall under a window, inside", {-4.5f, 0, -2.0f}, 180.0f, 2, house::kFront - 0.1f},
        WallCase{"hall wall between the doors", {-6.5f, 0, -2.0f}, 0.0f, 2, house::kHallZ + 0.1f},
        WallCase{"middle wall from the bedroom", {-1.5f, 0, -6.5f}, -90.0f, 0, house::kMiddleX - 0.1f},
        WallCase{"east wall from the kitchen", {6.0f, 0, -5.8f}, -90.0f, 0, house::kEast - 0.1f}));

TEST(HouseScene, GotoWalksFromTheYardIntoTheKitchen) {
    HouseWorld w;
    auto r = w.run({"goto", "Fridge", "40"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(house::kKitchen.contains(w.player().transform().position()));
    EXPECT_TRUE(w.engine.subsystem<eng::PhysicsWorld>()->isInsideTrigger(w.object("Fridge"), w.player()));
}

TEST(HouseScene, TheMonsterFollowsThePlayerAroundTheWalls) {
    HouseWorld w;
    const glm::vec3 standing{5.5f, 0.0f, -8.0f};  // in the kitchen; the monster starts in the bedroom
    w.teleportPlayer(standing);
    ASSERT_TRUE(house::kBedroom.contains(w.monster().transform().position()));
    // No straight way: the path leaves the bedroom and enters the kitchen by their doors.
    EXPECT_GE(navMesh().findPath(w.monster().transform().position(), standing).size(), 4u);

    auto* anim = w.monster().getComponent<eng::Animator>();
    bool ran = false, throughLivingRoom = false;
    for (int i = 0; i < 15 * 60; ++i) {
        w.frames(1);
        const glm::vec3 m = w.monster().transform().position();
        throughLivingRoom |= house::kLivingRoom.contains(m);
        ran |= anim->currentState() == "Run";
        // Never inside the wall between the two back rooms.
        if (m.z < house::kHallZ - 0.2f) {
            EXPECT_GT(std::abs(m.x - house::kMiddleX), 0.3f) << "at frame " << i;
        }
    }
    const glm::vec3 m = w.monster().transform().position();
    EXPECT_TRUE(throughLivingRoom);
    EXPECT_TRUE(house::kKitchen.contains(m));
    EXPECT_LT(glm::length(glm::vec2(m.x - standing.x, m.z - standing.z)), 2.0f);
    EXPECT_TRUE(ran);
    // Standing by the player it slows to the walk.
    EXPECT_EQ(anim->currentState(), "Walk");
}

TEST(HouseScene, TheMonsterRetargetsThePlayerEveryThreeTenthsOfASecond) {
    HouseWorld w;
    auto* agent = w.monster().getComponent<eng::NavMeshAgent>();
    w.seconds(0.5);
    const glm::vec3 moved{-6.0f, 0.0f, -2.0f};
    w.teleportPlayer(moved);
    w.frames(1);
    EXPECT_GT(glm::length(agent->destination() - moved), 0.5f);  // not every frame
    w.seconds(0.3);
    EXPECT_LT(glm::length(agent->destination() - moved), 0.01f);
}

TEST(HouseScene, TheLevelMusicPlays) {
    HouseWorld w;
    EXPECT_EQ(w.audio->musicClip(), "GamePlayClip");
    EXPECT_TRUE(w.audio->musicPlaying());
}

}  // namespace
