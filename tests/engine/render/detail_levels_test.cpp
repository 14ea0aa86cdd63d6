#include "engine/render/detail_levels.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/scene/screen.h"
#include "scene_helpers.h"

namespace eng {
namespace {

using test::loadTestScene;

// A figure of two parts at the origin, the camera on the Z axis: the body casts a shadow at every
// level, from afar its box-shaped stand-in's, the face never does.
class Detail : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(800, 600);
        e.setHeadless(false);
        loadTestScene(e, [this](Scene& s) {
            cam = &s.create("Cam").addComponent<Camera>();
            GameObject& fig = s.create("Figure");
            body = &s.create("Body", &fig).addComponent<MeshRenderer>(bodyNear, Material{});
            face = &s.create("Face", &fig).addComponent<MeshRenderer>(faceNear, Material{});
            lod = &fig.addComponent<DetailLevels>();
            lod->farFrom = 10.0f;
            lod->shadowsTo = 30.0f;
            lod->add(*body, bodyNear, bodyFar, true, true, bodyShadow);
            lod->add(*face, faceNear, nullptr, false, false);
        });
    }
    // One frame with the camera `d` metres from the figure.
    void at(float d) {
        cam->transform().setPosition({0, 0, d});
        e.runFrame(1.0f / 60.0f);
    }

    Engine e;
    std::shared_ptr<const Mesh> bodyNear = MeshBuilder::sphere(1.0f, 16, 12), bodyFar = MeshBuilder::sphere(1.0f, 6, 4);
    std::shared_ptr<const Mesh> bodyShadow = MeshBuilder::box(glm::vec3(2.0f));
    std::shared_ptr<const Mesh> faceNear = MeshBuilder::box(glm::vec3(0.2f));
    Camera* cam = nullptr;
    MeshRenderer *body = nullptr, *face = nullptr;
    DetailLevels* lod = nullptr;
};

TEST_F(Detail, CoarserAndUnshadowedFurtherAway) {
    struct Case {
        float distance;
        DetailLevels::Level level;
        const Mesh* bodyMesh;
        bool bodyShadow;
    } cases[] = {
        {3, DetailLevels::Level::Near, bodyNear.get(), true},  {10.5f, DetailLevels::Level::Far, bodyFar.get(), true},
        {29, DetailLevels::Level::Far, bodyFar.get(), true},   {31, DetailLevels::Level::Bare, bodyFar.get(), false},
        {5, DetailLevels::Level::Near, bodyNear.get(), true},  {40, DetailLevels::Level::Bare, bodyFar.get(), false},
        {9.5f, DetailLevels::Level::Far, bodyFar.get(), true},  // a metre of slack before coming near again
    };
    for (const Case& c : cases) {
        at(c.distance);
        EXPECT_EQ(lod->level(), c.level) << c.distance << " m";
        EXPECT_EQ(body->mesh.get(), c.bodyMesh) << c.distance << " m";
        EXPECT_EQ(body->castShadows, c.bodyShadow) << c.distance << " m";
        // A part without a coarse mesh keeps its own, and one that casts no shadow never does.
        EXPECT_EQ(face->mesh.get(), faceNear.get()) << c.distance << " m";
        EXPECT_FALSE(face->castShadows) << c.distance << " m";
    }
}

// The stand-in casts only at the far level, and coming near again gives the part its own shadow
// back; a part without a stand-in casts its own mesh at every level.
TEST_F(Detail, AFarPartCastsItsStandInAndANearOneItsOwnMesh) {
    struct Case {
        float distance;
        DetailLevels::Level level;
        const Mesh* bodyShadowMesh;  // null: its own mesh
    } cases[] = {
        {3, DetailLevels::Level::Near, nullptr},  {15, DetailLevels::Level::Far, bodyShadow.get()},
        {3, DetailLevels::Level::Near, nullptr},  {15, DetailLevels::Level::Far, bodyShadow.get()},
        {35, DetailLevels::Level::Bare, nullptr}, {15, DetailLevels::Level::Far, bodyShadow.get()},
    };
    for (const Case& c : cases) {
        at(c.distance);
        ASSERT_EQ(lod->level(), c.level) << c.distance << " m";
        if (c.level != DetailLevels::Level::Bare) {
            EXPECT_EQ(body->shadowMesh.get(), c.bodyShadowMesh) << c.distance << " m";
            EXPECT_TRUE(body->castShadows) << c.distance << " m";
        } else {
            EXPECT_FALSE(body->castShadows) << c.distance << " m";
        }
        EXPECT_EQ(face->shadowMesh, nullptr) << c.distance << " m";
    }
    // A copy casts its own stand-in as its own level says.
    GameObject& copy = e.instantiate(*e.find("Figure"));
    copy.transform().setPosition({0, 0, -20});
    at(3);
    EXPECT_EQ(copy.find("Body")->getComponent<MeshRenderer>()->shadowMesh.get(), bodyShadow.get());
    EXPECT_EQ(body->shadowMesh, nullptr);
}

TEST_F(Detail, SlackOnTheWayBackOnly) {
    at(31);
    ASSERT_EQ(lod->level(), DetailLevels::Level::Bare);
    at(29.5f);
    EXPECT_EQ(lod->level(), DetailLevels::Level::Bare) << "within a metre of the boundary";
    at(28.5f);
    EXPECT_EQ(lod->level(), DetailLevels::Level::Far);
    at(9.5f);
    EXPECT_EQ(lod->level(), DetailLevels::Level::Far);
    at(8.5f);
    EXPECT_EQ(lod->level(), DetailLevels::Level::Near);
    at(10.0f);
    EXPECT_EQ(lod->level(), DetailLevels::Level::Far) << "going out switches right at the boundary";
}

TEST_F(Detail, HeadlessRunsLeaveTheMeshesAlone) {
    e.setHeadless(true);
    at(50);
    EXPECT_EQ(lod->level(), DetailLevels::Level::Near);
    EXPECT_EQ(body->mesh.get(), bodyNear.get());
    EXPECT_TRUE(body->castShadows);
}

TEST_F(Detail, ACopySwitchesItsOwnParts) {
    GameObject& copy = e.instantiate(*e.find("Figure"));
    copy.transform().setPosition({0, 0, -100});  // far from the camera at z = 3
    at(3);
    auto* copyBody = copy.find("Body")->getComponent<MeshRenderer>();
    EXPECT_EQ(copyBody->mesh.get(), bodyFar.get());
    EXPECT_FALSE(copyBody->castShadows);
    EXPECT_EQ(body->mesh.get(), bodyNear.get()) << "the original, 3 m away, stays detailed";
    EXPECT_TRUE(body->castShadows);
}

// With a sun, a figure casts only while its shadow may fall in the view: the camera 5 m away
// looks at the figure or away from it, and the sun throws the shadow under the figure or along
// the ground towards where the camera looks.
TEST_F(Detail, NoShadowWhereTheViewCannotSeeIt) {
    GameObject& sunObject = e.scenes().activeScene()->create("Sun");
    sunObject.addComponent<DirectionalLight>();
    struct Case {
        const char* what;
        float yaw;         // of the camera at z = 5: 0 faces the figure, 180 turns its back on it
        glm::vec3 sunDir;  // the way the light travels
        bool castsShadow;
    } cases[] = {
        {"facing it, the sun overhead", 0, {0.05f, -1, 0}, true},
        {"back turned, the shadow under it", 180, {0.05f, -1, 0}, false},
        {"back turned, a low sun throws the shadow past the camera", 180, {0, -0.3f, 1}, true},
        {"back turned, a low sun throws the shadow away", 180, {0, -0.3f, -1}, false},
        {"back turned, a sun on the horizon", 180, {0, -0.01f, -1}, true},
        {"facing it again", 0, {0, -0.3f, -1}, true},
    };
    for (const Case& c : cases) {
        const glm::vec3 dir = glm::normalize(c.sunDir);
        sunObject.transform().lookAt(dir);
        ASSERT_GT(glm::dot(sunObject.getComponent<DirectionalLight>()->direction(), dir), 0.999f) << c.what;
        cam->transform().setEulerAngles({0, c.yaw, 0});
        at(5);
        EXPECT_EQ(lod->level(), DetailLevels::Level::Near) << c.what;
        EXPECT_EQ(lod->shadowInView(), c.castsShadow) << c.what;
        EXPECT_EQ(body->castShadows, c.castsShadow) << c.what;
        EXPECT_EQ(body->mesh.get(), bodyNear.get()) << c.what << ": the mesh follows the distance alone";
        EXPECT_FALSE(face->castShadows) << c.what;
    }
}

}  // namespace
}  // namespace eng
