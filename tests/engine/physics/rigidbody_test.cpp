/*
 * Drives a rigid body through whole fixed steps and compares where it ends with hand-computed
 * motion. Each BodyScene test starts with one ball at height 10, loaded by SetUp, which leaves
 * pointers to the ball and its Rigidbody in the fixture. Tests change settings through those
 * pointers, step the scene and read the transform, so they also check that the simulation writes
 * its result back there. The last test loads its own, much larger scene.
 */
#include <cmath>

#include "engine/platform/log.h"
#include "physics_test_scene.h"

namespace physics_test {
namespace {

class BodyScene : public PhysicsScene {
protected:
    eng::Rigidbody* rb = nullptr;
    eng::GameObject* body = nullptr;
    // Calling this again loads a new scene and points both fields at the new ball, so pointers
    // taken from the earlier scene must not be used afterwards.
    void SetUp() override {
        load([&](eng::Scene& s) {
            body = &ball(s, "Ball", {0, 10, 0}, {0, 0, 0}, true);
            rb = body->getComponent<eng::Rigidbody>();
        });
    }
    // Seconds of simulated time, in whole fixed steps.
    void run(float seconds) { frames(int(std::lround(seconds * 60))); }
};

TEST_F(BodyScene, FallsUnderGravityAndReportsItsVelocity) {
    run(1.0f);
    // About half of g·t² (one step's worth of integration error either way).
    EXPECT_NEAR(body->transform().position().y, 10.0f - 0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.3f);
}

// Drag of 1 makes the speed 2·e^-t, so the distance after 1 s is 2·(1 - e^-1), about 1.26. The
// frozen-height case leaves gravity on, and its motion along z shows that only y is held.
TEST_F(BodyScene, SettingsChangeTheMotion) {
    struct Case {
        const char* name;
        std::function<void(eng::Rigidbody&)> set;
        glm::vec3 expectPos;  // after 1 s
        float tolerance;
    };
    const Case cases[] = {
        {"no gravity keeps its velocity",
         [](eng::Rigidbody& r) {
             r.setUseGravity(false);
             r.setVelocity({2, 0, 0});
         },
         {2, 10, 0},
         0.05f},
        {"drag slows it exponentially",
         [](eng::Rigidbody& r) {
             r.setUseGravity(false);
             r.setDrag(1.0f);
             r.setVelocity({2, 0, 0});
         },
         {2 * (1 - std::exp(-1.0f)), 10, 0},
         0.1f},
        {"frozen height does not fall",
         [](eng::Rigidbody& r) {
             r.setConstraints(eng::FreezePositionY);
             r.setVelocity({0, 0, 1});
         },
         {0, 10, 1},
         0.05f},
        {"frozen everywhere stays put",
         [](eng::Rigidbody& r) {
             // The velocity is set before the freeze, so the constraint has to stop a body that is
             // already moving.
             r.setVelocity({3, 3, 3});
             r.setConstraints(eng::FreezeAll);
         },
         {0, 10, 0},
         0.01f},
        {"kinematic follows only its transform", [](eng::Rigidbody& r) { r.setKinematic(true); }, {0, 10, 0}, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh scene
        c.set(*rb);
        run(1.0f);
        const glm::vec3 p = body->transform().position();
        EXPECT_NEAR(p.x, c.expectPos.x, c.tolerance);
        EXPECT_NEAR(p.y, c.expectPos.y, c.tolerance);
        EXPECT_NEAR(p.z, c.expectPos.z, c.tolerance);
    }
}

TEST_F(BodyScene, MovingADynamicBodyByHandTeleportsIt) {
    run(0.5f);
    body->transform().setPosition({5, 20, 5});
    frames(1);
    EXPECT_NEAR(body->transform().position().x, 5.0f, 1e-3f);
    // One step of falling at about 5 units/s costs under 0.1, so y stays near 19.9. Had the
    // simulation overwritten the new position, y would be below 10.
    EXPECT_GT(body->transform().position().y, 19.5f);
}

TEST_F(BodyScene, AKinematicBodyPushesADynamicOne) {
    eng::GameObject* pusher = nullptr;
    SetUp();
    rb->setUseGravity(false);
    body->transform().setPosition({0, 0.5f, 0});
    pusher = &box(*engine.scenes().activeScene(), "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher->addComponent<eng::Rigidbody>().setKinematic(true);
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.05 carry the pusher's centre from -2 to 1, and its half width of 0.5
        // puts the front face at 1.5.
        pusher->transform().translate({0.05f, 0, 0});
        frames(1);
    }
    // The pusher's front face ended at x = 1.5: the ball is ahead of it.
    EXPECT_GT(body->transform().position().x, 1.5f + 0.5f - 0.1f);
}

// The contact pools are sized for a house; a scene with more resting contacts than that still
// simulates every one of them (the rest come from the heap) and says so once.
TEST_F(PhysicsScene, MoreContactsThanThePoolsHoldStillRestOnTheFloor) {
    // Earlier messages would upset the count of log lines at the end.
    eng::Log::clear();
    std::vector<eng::GameObject*> balls;
    load([&](eng::Scene& s) {
        box(s, "Floor", {0, -0.5f, 0}, {80, 1, 80});
        // The 256 balls stand 3 apart, too far to touch, so each rests on the floor alone.
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
                balls.push_back(&ball(s, "Ball", {i * 3.0f - 24.0f, 1.0f, j * 3.0f - 24.0f}, {0, 0, 0}, true));
    });
    frames(120);
    for (eng::GameObject* b : balls) ASSERT_NEAR(b->transform().position().y, 0.5f, 0.05f);
    int lines = 0;
    for (const auto& l : eng::Log::lines()) lines += l.find("contact pools") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace physics_test
