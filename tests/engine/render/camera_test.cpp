/*
 * Checks the camera's mapping between world and screen in both directions, and which camera counts
 * as current and as main. The projection tests share a fixture with an 800×600 screen and one
 * camera with a 60° field of view, and their expected pixels follow from those numbers. The
 * selection tests build an engine of their own, switch cameras on and off or destroy them, and ask
 * the two static lookups again after the changes.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/screen.h"
#include "scene_helpers.h"

namespace eng {
namespace {

using test::loadTestScene;

class CameraProjection : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(800, 600);
        loadTestScene(e, [this](Scene& s) {
            GameObject& go = s.create("Cam");
            cam = &go.addComponent<Camera>();
            cam->fieldOfView = 60;
        });
    }
    Engine e;
    Camera* cam = nullptr;
};

TEST_F(CameraProjection, PointsAheadAndBehind) {
    // Half the field of view, which spans the screen's height. At depth 10 the top edge lies 10 ·
    // tan 30° ≈ 5.77 up, and the right edge 800/600 times as far out, about 7.70. Pixels count
    // from the bottom left; z is the depth along the view, negative behind the camera.
    const float t30 = std::tan(glm::radians(30.0f));
    struct Case {
        const char* what;
        glm::vec3 world, screen;
    } cases[] = {
        {"straight ahead", {0, 0, -10}, {400, 300, 10}},
        {"behind", {0, 0, 10}, {400, 300, -10}},
        {"top edge", {0, 10 * t30, -10}, {400, 600, 10}},
        {"bottom edge", {0, -5 * t30, -5}, {400, 0, 5}},
        {"right edge", {10 * t30 * 800 / 600.0f, 0, -10}, {800, 300, 10}},
        {"left half way", {-5 * t30 * 800 / 600.0f * 0.5f, 0, -5}, {200, 300, 5}},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = cam->worldToScreenPoint(c.world);
        EXPECT_NEAR(p.x, c.screen.x, 0.05f) << c.what;
        EXPECT_NEAR(p.y, c.screen.y, 0.05f) << c.what;
        EXPECT_NEAR(p.z, c.screen.z, 1e-3f) << c.what;
    }
}

TEST_F(CameraProjection, FollowsTheCameraPose) {
    cam->transform().setPosition({5, 1, 2});
    cam->transform().setLocalEulerAngles({10, 90, 0});
    const glm::vec3 pos = cam->transform().position(), fwd = cam->transform().forward();
    const glm::vec3 ahead = cam->worldToScreenPoint(pos + fwd * 7.0f);
    EXPECT_NEAR(ahead.x, 400, 0.05f);
    EXPECT_NEAR(ahead.y, 300, 0.05f);
    EXPECT_NEAR(ahead.z, 7, 1e-3f);
    // Right of the view lands right of centre, above lands above: no mirrored axis.
    EXPECT_GT(cam->worldToScreenPoint(pos + fwd * 7.0f + cam->transform().right()).x, 450);
    // At depth 7 one unit is 300 / (7 · tan 30°) ≈ 74 pixels, so the point lands near 374, well
    // clear of the limit.
    EXPECT_GT(cam->worldToScreenPoint(pos + fwd * 7.0f + cam->transform().up()).y, 350);
    EXPECT_NEAR(cam->worldToScreenPoint(pos - fwd * 3.0f).z, -3, 1e-3f);
}

TEST_F(CameraProjection, ScreenPointToRay) {
    cam->transform().setPosition({1, 2, 3});
    cam->transform().setLocalEulerAngles({-20, 30, 0});
    const Ray centre = cam->screenPointToRay({400, 300});
    const glm::vec3 fwd = cam->transform().forward();
    EXPECT_NEAR(glm::dot(centre.direction, fwd), 1.0f, 1e-5f);
    // Rays start on the near plane, not at the camera's position.
    EXPECT_NEAR(glm::length(centre.origin - (glm::vec3(1, 2, 3) + fwd * cam->nearClip)), 0.0f, 1e-4f);
    // Every ray passes back through the pixel it came from.
    for (glm::vec2 px : {glm::vec2(0, 0), glm::vec2(800, 600), glm::vec2(123, 456), glm::vec2(790, 10)}) {
        const Ray r = cam->screenPointToRay(px);
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
        const glm::vec3 back = cam->worldToScreenPoint(r.pointAt(20));
        EXPECT_NEAR(back.x, px.x, 0.05f);
        EXPECT_NEAR(back.y, px.y, 0.05f);
        EXPECT_GT(back.z, 0);
        // The 12 is depth along the view, not length along the ray, so it comes back unchanged
        // even for corner pixels.
        const glm::vec3 w = cam->screenToWorldPoint({px.x, px.y, 12});
        EXPECT_NEAR(cam->worldToScreenPoint(w).z, 12, 1e-3f);
    }
}

TEST(CameraSelection, HighestActiveDepthDrawsAndMainPrefersTheTag) {
    Engine e;
    Camera *low = nullptr, *high = nullptr, *tagged = nullptr;
    loadTestScene(e, [&](Scene& s) {
        low = &s.create("Low").addComponent<Camera>();
        low->depth = 0;
        GameObject& h = s.create("High");
        high = &h.addComponent<Camera>();
        high->depth = 5;
        GameObject& t = s.create("Tagged");
        t.setTag("MainCamera");
        tagged = &t.addComponent<Camera>();
        tagged->depth = -1;
        t.setActive(false);
    });
    e.runFrame(1.0f / 60);
    EXPECT_EQ(Camera::current(), high);
    EXPECT_EQ(Camera::main(), high);  // the tagged one is inactive

    // The tag matters to main() alone: current() still goes by depth, 5 against -1.
    tagged->gameObject().setActive(true);
    EXPECT_EQ(Camera::current(), high);
    EXPECT_EQ(Camera::main(), tagged);

    high->gameObject().setActive(false);
    EXPECT_EQ(Camera::current(), low);
    // Active again but with its component disabled, the camera still loses to depth 0, so either
    // switch alone takes it out.
    high->gameObject().setActive(true);
    high->setEnabled(false);
    EXPECT_EQ(Camera::current(), low);

    destroy(&low->gameObject());
    EXPECT_EQ(Camera::current(), tagged);  // queued for destruction no longer draws
    e.runFrame(1.0f / 60);
    EXPECT_EQ(Camera::current(), tagged);
}

TEST(CameraSelection, NoCameraMeansNone) {
    Engine e;
    loadTestScene(e, [](Scene& s) { s.create("Empty"); });
    EXPECT_EQ(Camera::current(), nullptr);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace eng
