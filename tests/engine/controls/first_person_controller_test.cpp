// The first-person controller on a flat floor: speeds, facing, look limits and the locks.
#include "engine/controls/first_person_controller.h"

#include <cmath>

#include "controls_fixture.h"

namespace eng::test {
namespace {

// The player starts away from the origin with the camera 0.8 above the body. Both speeds are set
// here, so the distances expected below do not hang on the defaults. No frame has run when a test
// begins.
class ControllerTest : public ControlsTest {
protected:
    ControllerTest() {
        loadScene([this](Scene& s) {
            body = &s.create("Player");
            body->transform().setPosition({2.0f, 1.5f, 3.0f});
            camera = &s.create("PlayerCamera", body);
            camera->transform().setLocalPosition({0.0f, 0.8f, 0.0f});
            fpc = &body->addComponent<FirstPersonController>();
            fpc->walkSpeed = 10.0f;
            fpc->runSpeed = 15.0f;
        });
    }
    // Distance from the start; the vector must match the position set in the constructor.
    glm::vec3 moved() const { return body->transform().position() - glm::vec3(2.0f, 1.5f, 3.0f); }

    GameObject* body = nullptr;
    GameObject* camera = nullptr;
    FirstPersonController* fpc = nullptr;
};

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores. The distance is speed × frames / 60: a run at 15 for 60 frames covers 15.
struct SpeedCase {
    const char* name;
    bool walking;
    int frames;
    float expectedDistance;
};

class ControllerSpeed : public ControllerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ControllerSpeed, ForwardOverFixedFrames) {
    fpc->walking = GetParam().walking;
    // An injected key stays down until it is injected as released, so one call covers all the
    // frames.
    input.injectKey(KeyCode::W, true);
    frame(GetParam().frames);
    const glm::vec3 d = moved();
    EXPECT_NEAR(-d.z, GetParam().expectedDistance, 1e-3f);  // forward is -Z
    EXPECT_NEAR(d.x, 0.0f, 1e-5f);
    EXPECT_EQ(d.y, 0.0f) << "stays on the floor";
}

INSTANTIATE_TEST_SUITE_P(Speeds, ControllerSpeed,
                         ::testing::Values(SpeedCase{"WalkOneSecond", true, 60, 10.0f},
                                           SpeedCase{"RunOneSecond", false, 60, 15.0f},
                                           SpeedCase{"WalkHalfSecond", true, 30, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, WalkingFlagChangesSpeedMidWay) {
    input.injectKey(KeyCode::W, true);
    frame(30);
    fpc->walking = false;
    frame(30);
    // 30 frames at 10 a second give 5, and 30 at 15 give 7.5.
    EXPECT_NEAR(-moved().z, 5.0f + 7.5f, 1e-3f);
}

TEST_F(ControllerTest, DiagonalIsNoFasterAndFollowsTheFacing) {
    fpc->setView(90.0f, 0.0f);  // turned left: forward is -X, right is -Z
    input.injectKey(KeyCode::W, true);
    input.injectKey(KeyCode::D, true);
    frame(60);
    const glm::vec3 d = moved();
    // Two keys added without normalising would cover about 14.14; the length must stay 10, split
    // evenly as 7.07 along -X and -Z.
    EXPECT_NEAR(glm::length(d), 10.0f, 1e-3f);
    EXPECT_NEAR(d.x, -10.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(d.z, -10.0f * std::sqrt(0.5f), 1e-3f);
}

TEST_F(ControllerTest, PlacedFromOutsideItWalksTheNewWay) {
    // A spawn point turns the body; the controller goes on from there.
    body->transform().setRotation(Transform::fromEuler({0.0f, 180.0f, 0.0f}));
    // Facing +Z after the half turn, forward must raise z. A controller still holding its own old
    // yaw of 0 would walk to -10 instead.
    input.setVirtualMove({0.0f, 1.0f});
    frame(60);
    EXPECT_NEAR(moved().z, 10.0f, 1e-3f);
    EXPECT_NEAR(std::abs(fpc->yaw()), 180.0f, 1e-3f);  // ±180 is the same heading
}

TEST_F(ControllerTest, YawTurnsTheBodyAndPitchTheCamera) {
    // A look to the right is positive here while yaw counts positive to the left, so the sign
    // flips below.
    input.injectLook(30.0f, 20.0f);  // right 30, up 20
    frame();
    EXPECT_NEAR(fpc->yaw(), -30.0f, 1e-3f);
    EXPECT_NEAR(fpc->pitch(), 20.0f, 1e-3f);
    EXPECT_NEAR(body->transform().forward().y, 0.0f, 1e-5f) << "the body never tilts";
    const glm::vec3 view = camera->transform().forward();
    // The view is a unit vector, so its height is the sine of the pitch: about 0.342 at 20
    // degrees.
    EXPECT_NEAR(view.y, std::sin(glm::radians(20.0f)), 1e-4f);
    EXPECT_GT(view.x, 0.0f) << "turned right";
    frame();
    EXPECT_NEAR(fpc->yaw(), -30.0f, 1e-3f) << "an injected look is used once";
}

TEST_F(ControllerTest, PitchIsClamped) {
    // Each case goes on from the last: 0 + 200 stops at 85, then -400 stops at -85, then +10 gives
    // -75. If the excess were kept, the last would start from -200 and not come back into range.
    const float cases[][2] = {{200.0f, 85.0f}, {-400.0f, -85.0f}, {10.0f, -75.0f}};
    for (const auto& c : cases) {
        input.injectLook(0.0f, c[0]);
        frame();
        EXPECT_NEAR(fpc->pitch(), c[1], 1e-3f) << "after looking " << c[0];
    }
}

TEST_F(ControllerTest, SensitivityScalesPlayerLookButNotScriptedLook) {
    fpc->lookSensitivity = 2.0f;
    input.addTouchLook({10.0f, 0.0f});
    frame();
    EXPECT_NEAR(fpc->yaw(), -20.0f, 1e-3f);
    input.injectLook(10.0f, 0.0f);
    frame();
    // The touch gave 10 × 2 = 20 and the injected look adds a plain 10; scaled as well, the total
    // would be 40.
    EXPECT_NEAR(fpc->yaw(), -30.0f, 1e-3f);
}

TEST_F(ControllerTest, RightStickTurnsAtItsRate) {
    // 32767 is the axis pushed fully right. It holds for 30 frames, half a second, so the turn is
    // half the speed per second.
    send(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    frame(30);
    EXPECT_NEAR(fpc->yaw(), -fpc->stickLookSpeed * 0.5f, 1e-2f);
}

TEST_F(ControllerTest, LocksStopMovementAndLook) {
    fpc->canMove = false;
    fpc->canLook = false;
    input.injectKey(KeyCode::W, true);
    input.injectLook(45.0f, 10.0f);
    frame(10);
    EXPECT_EQ(moved(), glm::vec3(0.0f));
    EXPECT_NEAR(fpc->yaw(), 0.0f, 1e-5f);
    // W is still held from before, so movement resumes without a new press: 6 frames at 10 a
    // second make 1.
    fpc->canMove = true;
    frame(6);
    EXPECT_NEAR(-moved().z, 1.0f, 1e-3f);
}

TEST_F(ControllerTest, LookAtFacesAPoint) {
    frame();
    const glm::vec3 eye = camera->transform().position();
    // The angles are taken from the eye: 5 across and 5 up is 45 degrees, whereas from the body,
    // 0.8 lower, it would be about 49. No frame follows, so lookAt must turn the body and camera
    // at once.
    fpc->lookAt(eye + glm::vec3(5.0f, 5.0f, 0.0f));
    EXPECT_NEAR(fpc->yaw(), -90.0f, 1e-3f);
    EXPECT_NEAR(fpc->pitch(), 45.0f, 1e-3f);
    const glm::vec3 f = camera->transform().forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(f.y, std::sqrt(0.5f), 1e-4f);
}

TEST_F(ControllerTest, CurrentIsTheActiveEnabledOne) {
    frame();
    EXPECT_EQ(FirstPersonController::current(), fpc);
    fpc->setEnabled(false);
    EXPECT_EQ(FirstPersonController::current(), nullptr);
    // Enabled again first, so that the second null can come only from the inactive object. No
    // frame runs between, so current() must reflect each change immediately.
    fpc->setEnabled(true);
    body->setActive(false);
    EXPECT_EQ(FirstPersonController::current(), nullptr);
}

}  // namespace
}  // namespace eng::test
