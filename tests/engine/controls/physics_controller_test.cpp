// The first-person controller when the engine has a physics world: it falls, stands and is
// stopped by walls, moving through its character capsule.
#include "controls_fixture.h"
#include "engine/controls/first_person_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_capsule.h"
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

}  // namespace
}  // namespace eng::test
