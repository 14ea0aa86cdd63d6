// The first-person controller when the engine has a physics world: it falls, stands and is
// stopped by walls, moving through its character capsule.
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

#include "controls_fixture.h"
#include "engine/controls/first_person_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_capsule.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"

namespace eng::test {
namespace {

// A floor, a wall ahead and a player with no capsule of its own, so the tests also cover the
// controller adding one.
class PhysicsControllerTest : public ControlsTest {
protected:
    PhysicsControllerTest() {
        engine.addSubsystem<PhysicsWorld>();
        loadScene([this](Scene& s) {
            GameObject& floor = s.create("Floor");
            floor.transform().setPosition({0.0f, -0.5f, 0.0f});  // top face at y = 0
            floor.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
            GameObject& wall = s.create("Wall");
            wall.transform().setPosition({0.0f, 1.5f, -6.0f});  // near face at z = -5.5
            wall.addComponent<BoxCollider>().size = {40.0f, 3.0f, 1.0f};
            body = &s.create("Player");
            // Starts two units above the floor, so standing at y = 0 later proves that it fell.
            body->transform().setPosition({0.0f, 2.0f, 0.0f});
            s.create("PlayerCamera", body).transform().setLocalPosition({0.0f, 1.6f, 0.0f});
            fpc = &body->addComponent<FirstPersonController>();
            fpc->walkSpeed = 4.0f;
        });
    }
    GameObject* body = nullptr;
    FirstPersonController* fpc = nullptr;
};

TEST_F(PhysicsControllerTest, FallsOntoTheFloorAndStands) {
    frame(120);
    EXPECT_NE(body->getComponent<CharacterCapsule>(), nullptr) << "a capsule was added for the body";
    EXPECT_NEAR(body->transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(fpc->grounded());
}

TEST_F(PhysicsControllerTest, WalksAtItsSpeedAndStopsAtAWall) {
    // Walking is measured from z = 0 once the fall is over. W is not released afterwards, so the
    // player pushes on through both waits below.
    frame(120);  // land first
    input.injectKey(KeyCode::W, true);
    // 30 frames are half a second: 4 * 0.5 = 2 units towards -Z.
    frame(30);
    EXPECT_NEAR(body->transform().position().z, -2.0f, 0.1f) << "half a second at 4 units a second";
    // Two more seconds would carry an unblocked player 8 units further, to about z = -10, so only
    // the wall can account for stopping near -5.5.
    frame(120);
    // The body's position is the capsule's axis, which halts one radius short of the wall's near
    // face. The bounds allow 0.05 of overlap and a gap of 0.1.
    const float radius = body->getComponent<CharacterCapsule>()->radius;
    EXPECT_GT(body->transform().position().z, -5.5f + radius - 0.05f) << "not through the wall";
    EXPECT_LT(body->transform().position().z, -5.5f + radius + 0.1f) << "right up against it";
    EXPECT_NEAR(body->transform().position().y, 0.0f, 0.05f);
}

// Running off a step or down a shallow ramp, the body follows the ground down: gravity alone
// (a few millimetres a frame from standing) would let it float off and fall back.
constexpr float kRampLength = 8.0f;
const float kRampSlope = std::tan(glm::radians(12.0f));

struct Descent {
    const char* name;
    float top;  // the height it starts at, on a ledge ending at z = 0
    bool ramp;  // else a step down to the floor
    // The ground's height under z, along the run (-z).
    float groundAt(float z) const {
        if (z > 0.0f) return top;
        return ramp ? std::max(z, -kRampLength) * kRampSlope : 0.0f;
    }
};

void PrintTo(const Descent& d, std::ostream* os) { *os << d.name; }

class RunningDown : public ControlsTest, public ::testing::WithParamInterface<Descent> {
protected:
    RunningDown() {
        engine.addSubsystem<PhysicsWorld>();
        const Descent d = GetParam();
        loadScene([this, d](Scene& s) {
            GameObject& ledge = s.create("Ledge");
            ledge.transform().setPosition({0.0f, d.top - 0.5f, 2.0f});  // from z = 0 to 4
            ledge.addComponent<BoxCollider>().size = {10.0f, 1.0f, 4.0f};
            const float bottom = d.groundAt(-kRampLength);
            GameObject& floor = s.create("Floor");
            floor.transform().setPosition({0.0f, bottom - 0.5f, -kRampLength - 12.0f});
            floor.addComponent<BoxCollider>().size = {10.0f, 1.0f, d.ramp ? 24.0f : 40.0f};
            if (d.ramp) {
                auto mesh = std::make_shared<TriangleMesh>();
                mesh->vertices = {{-5, 0, 0}, {5, 0, 0}, {5, bottom, -kRampLength}, {-5, bottom, -kRampLength}};
                mesh->indices = {0, 2, 1, 0, 3, 2};
                s.create("Ramp").addComponent<MeshCollider>().mesh = mesh;
            }
            body = &s.create("Player");
            body->transform().setPosition({0.0f, d.top, 2.0f});
            s.create("PlayerCamera", body).transform().setLocalPosition({0.0f, 1.6f, 0.0f});
            fpc = &body->addComponent<FirstPersonController>();
            fpc->walking = false;
        });
    }
    GameObject* body = nullptr;
    FirstPersonController* fpc = nullptr;
};

TEST_P(RunningDown, KeepsTheBodyOnTheGroundAtRunSpeed) {
    frame(30);
    ASSERT_TRUE(fpc->grounded());
    input.injectKey(KeyCode::W, true);
    int airborne = 0;
    float worst = 0.0f;
    for (int i = 0; i < 48; ++i) {  // 8 units at run speed: well past the edge
        frame(1);
        const glm::vec3 p = body->transform().position();
        airborne += !fpc->grounded();
        // Over an edge the rounded bottom still rests on the corner, above the ground beyond.
        const float radius = body->getComponent<CharacterCapsule>()->radius;
        if (std::abs(p.z) > radius && std::abs(p.z + kRampLength) > radius)
            worst = std::max(worst, std::abs(p.y - GetParam().groundAt(p.z)));
    }
    EXPECT_LT(body->transform().position().z, -4.0f) << "it ran on";
    EXPECT_EQ(airborne, 0) << "frames off the ground";
    EXPECT_LT(worst, 0.06f) << "metres between the feet and the ground under them";
}

INSTANTIATE_TEST_SUITE_P(Ground, RunningDown,
                         ::testing::Values(Descent{"StepDown", 0.25f, false}, Descent{"ShallowRamp", 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::test
