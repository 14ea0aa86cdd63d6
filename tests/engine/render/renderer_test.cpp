// Draws real frames through OpenGL under an X server (Xvfb with mesa's software rasteriser when
// no display is present) and checks pixels of the result.
#include "engine/render/renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/point_light.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/screenshot_command.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_frame.h"
#include "engine/render/window.h"
#include "engine/scene/screen.h"
#include "scene_helpers.h"
#include "tests/support/png_file.h"
#include "tests/support/scene_driver.h"
#include "tests/support/x_display.h"

namespace eng {
namespace {

// The bakes run on a worker: a test waits for one a frame (and 5 ms) at a time, long enough for a
// machine busy with other builds or the sanitizers, and no longer than the bake takes when it is not.
constexpr int kBakeWaitFrames = 6000;

using test::loadTestScene;

struct Rgb {
    int r, g, b;
};

Rgb pixel(const CpuImage& img, int x, int yFromTop) {
    const uint8_t* p = &img.pixels[(size_t(yFromTop) * size_t(img.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

// The pixel where the current camera shows `world`.
Rgb pixelAt(const CpuImage& img, glm::vec3 world) {
    const glm::vec3 p = Camera::current()->worldToScreenPoint(world);
    return pixel(img, int(p.x), img.height - 1 - int(p.y));
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        win = test::glTestWindow(320, 240, why);
        if (!win) GTEST_SKIP() << why;
        e = std::make_unique<Engine>();
        e->setHeadless(false);
        renderer = &e->addSubsystem<Renderer>(*win, RendererOptions{512});
    }
    void TearDown() override {
        Renderer::setUiSource(nullptr);
        e.reset();
        win.reset();
    }
    CpuImage frame() {
        e->runFrame(1.0f / 60);
        EXPECT_TRUE(renderer->failure().empty()) << renderer->failure();
        CpuImage img;
        EXPECT_TRUE(renderer->capture(img));
        return img;
    }
    static Camera& addCamera(Scene& s, const char* name, glm::vec3 pos, glm::vec4 clear) {
        GameObject& go = s.create(name);
        go.transform().setPosition(pos);
        Camera& c = go.addComponent<Camera>();
        c.clearMode = Camera::ClearMode::SolidColor;
        c.clearColor = clear;
        return c;
    }
    static MeshRenderer& addBox(Scene& s, glm::vec3 pos, glm::vec3 size, glm::vec4 color) {
        GameObject& go = s.create("Box");
        go.transform().setPosition(pos);
        return go.addComponent<MeshRenderer>(MeshBuilder::box(size), Material::color(color));
    }
    // The shadow tests' stage: a sun straight overhead, a grey ground 20 m across and a camera at
    // `eye` looking at the origin.
    static void sunOverGround(Scene& s, glm::vec3 eye) {
        GameObject& sun = s.create("Sun");
        sun.transform().setLocalEulerAngles({-90, 0, 0});
        ASSERT_LT(sun.transform().forward().y, -0.99f);
        sun.addComponent<DirectionalLight>();
        Camera& cam = addCamera(s, "Cam", eye, {0, 0, 0, 1});
        cam.transform().lookAt({0, 0, 0});
        GameObject& ground = s.create("Ground");
        ground.addComponent<MeshRenderer>(MeshBuilder::plane(20, 20), Material::color({0.8f, 0.8f, 0.8f, 1}));
    }
    std::unique_ptr<Window> win;
    std::unique_ptr<Engine> e;
    Renderer* renderer = nullptr;
};

TEST_F(RendererTest, RedBoxAheadFillsTheCentreNotTheCorner) {
    loadTestScene(*e, [](Scene& s) {
        s.create("Sun").addComponent<DirectionalLight>();  // shining along -Z, onto the box's front
        s.create("Cam").addComponent<Camera>();            // sky gradient behind
        addBox(s, {0, 0, -5}, {1, 1, 1}, {1, 0, 0, 1});
    });
    const CpuImage img = frame();
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 240);
    const Rgb c = pixel(img, 160, 120), corner = pixel(img, 2, 2);
    EXPECT_GT(c.r, 180);
    EXPECT_LT(c.g, 60);
    EXPECT_LT(c.b, 60);
    EXPECT_GT(corner.b, 100) << "sky expected in the corner";
    EXPECT_GT(corner.b, corner.r);
    EXPECT_EQ(renderer->stats().meshesDrawn, 1);
}

TEST_F(RendererTest, ObjectsOutOfViewAreCulledAndInactiveOnesNotDrawn) {
    MeshRenderer* hidden = nullptr;
    loadTestScene(*e, [&](Scene& s) {
        addCamera(s, "Cam", {0, 0, 0}, {0, 0, 0, 1});
        addBox(s, {0, 0, 10}, {1, 1, 1}, {1, 1, 1, 1});  // behind the camera
        hidden = &addBox(s, {0, 0, -5}, {1, 1, 1}, {0, 1, 0, 1});
        hidden->gameObject().setActive(false);
    });
    const CpuImage img = frame();
    EXPECT_EQ(renderer->stats().meshesCulled, 1);
    EXPECT_EQ(renderer->stats().meshesDrawn, 0);
    EXPECT_LT(pixel(img, 160, 120).g, 10);
    hidden->gameObject().setActive(true);
    EXPECT_GT(pixel(frame(), 160, 120).g, 60);  // ambient light only
}

TEST_F(RendererTest, ActivatingAHigherDepthCameraSwitchesTheView) {
    Camera *a = nullptr, *b = nullptr;
    loadTestScene(*e, [&](Scene& s) {
        a = &addCamera(s, "CamA", {0, 0, 0}, {0, 0, 1, 1});
        b = &addCamera(s, "CamB", {0, 0, 0}, {0, 1, 0, 1});
        b->depth = 1;
        b->gameObject().setActive(false);
        addBox(s, {0, 0, -5}, {1, 1, 1}, {1, 0, 0, 1});
    });
    CpuImage img = frame();
    EXPECT_EQ(renderer->lastCamera(), a);
    EXPECT_GT(pixel(img, 160, 120).r, 60);
    EXPECT_GT(pixel(img, 2, 2).b, 200);

    b->gameObject().setActive(true);
    b->transform().setLocalEulerAngles({0, 180, 0});  // looking away from the box
    img = frame();
    EXPECT_EQ(renderer->lastCamera(), b);
    EXPECT_GT(pixel(img, 160, 120).g, 200);
    EXPECT_LT(pixel(img, 160, 120).r, 10);

    b->gameObject().setActive(false);
    img = frame();
    EXPECT_EQ(renderer->lastCamera(), a);
    EXPECT_GT(pixel(img, 160, 120).r, 60);
}

TEST_F(RendererTest, BoxCastsAShadowOnTheGround) {
    loadTestScene(*e, [](Scene& s) {
        sunOverGround(s, {0, 6, 6});
        addBox(s, {0, 2, 0}, {1.5f, 0.2f, 1.5f}, {0.8f, 0.8f, 0.8f, 1});  // a shelf over the origin
    });
    const CpuImage img = frame();
    ASSERT_NE(Camera::current(), nullptr);
    // The ground under the shelf and the open ground (below the shelf on screen).
    const Rgb shaded = pixelAt(img, {0, 0, 0.5f});
    const Rgb lit = pixelAt(img, {3, 0, 0.5f});
    EXPECT_GT(lit.r, shaded.r + 60) << "lit " << lit.r << " vs shadowed " << shaded.r;
}

// The picture presets: without shadows no shadow map is drawn and the ground under the shelf is
// as bright as the open ground; at a lower render scale the 3D view is drawn smaller and
// stretched over the whole window.
TEST_F(RendererTest, QualityTurnsShadowsOffAndDrawsTheViewAtItsScale) {
    loadTestScene(*e, [](Scene& s) {
        GameObject& sun = s.create("Sun");
        sun.transform().setLocalEulerAngles({-90, 0, 0});
        sun.addComponent<DirectionalLight>();
        Camera& cam = addCamera(s, "Cam", {0, 6, 6}, {0, 0, 0, 1});
        cam.transform().lookAt({0, 0, 0});
        GameObject& ground = s.create("Ground");
        ground.addComponent<MeshRenderer>(MeshBuilder::plane(20, 20), Material::color({0.8f, 0.8f, 0.8f, 1}));
        addBox(s, {0, 2, 0}, {1.5f, 0.2f, 1.5f}, {0.8f, 0.8f, 0.8f, 1});
    });
    auto contrast = [&](const CpuImage& img) { return pixelAt(img, {3, 0, 0.5f}).r - pixelAt(img, {0, 0, 0.5f}).r; };
    const struct {
        RenderQuality quality;
        int width, height;
        bool shadowed;
    } cases[] = {{{false, 0.75f}, 240, 180, false},
                 {{true, 1.0f}, 320, 240, true},
                 {{true, 0.5f}, 160, 120, true},
                 {{true, 1.0f, 320 * 240 / 4}, 160, 120, true}};  // a quarter of the window's pixels
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.shadowed ? " with shadows" : " without shadows"));
        RenderQuality::current() = c.quality;
        const CpuImage img = frame();
        EXPECT_EQ(img.width, 320) << "the window keeps its size";
        EXPECT_EQ(renderer->stats().sceneWidth, c.width);
        EXPECT_EQ(renderer->stats().sceneHeight, c.height);
        if (c.shadowed) {
            EXPECT_GT(contrast(img), 60);
        } else {
            EXPECT_EQ(renderer->stats().shadowCasters, 0) << "no shadow pass";
            EXPECT_LT(std::abs(contrast(img)), 20);
        }
        // The stretched view still reaches the window's corners: the ground fills the bottom.
        EXPECT_GT(pixel(img, 2, 237).r, 60);
        EXPECT_GT(pixel(img, 317, 237).r, 60);
    }
}

// The shadow map keeps still casters between frames: nothing is drawn into it again while the
// scene stands still, and a caster that moves is drawn again at once, its shadow where it is now.
TEST_F(RendererTest, ShadowsAreKeptWhileStillAndFollowACasterThatMoves) {
    MeshRenderer* shelf = nullptr;
    loadTestScene(*e, [&](Scene& s) {
        sunOverGround(s, {0, 6, 6});
        shelf = &addBox(s, {0, 2, 0}, {1.5f, 0.2f, 1.5f}, {0.8f, 0.8f, 0.8f, 1});
    });
    auto brightness = [&](const CpuImage& img, glm::vec3 world) { return pixelAt(img, world).r; };
    const glm::vec3 origin{0, 0, 0.5f}, aside{3, 0, 0.5f};
    CpuImage img = frame();
    EXPECT_GT(renderer->stats().shadowCastersDrawn, 0);
    EXPECT_GT(brightness(img, aside), brightness(img, origin) + 60);
    img = frame();
    EXPECT_EQ(renderer->stats().shadowCasters, 2);
    EXPECT_EQ(renderer->stats().shadowCastersDrawn, 0) << "a still scene keeps its shadow map";
    EXPECT_GT(brightness(img, aside), brightness(img, origin) + 60) << "and the kept map still shadows";

    shelf->transform().setPosition({3, 2, 0});
    img = frame();
    EXPECT_GT(renderer->stats().shadowCastersDrawn, 0);
    EXPECT_GT(brightness(img, origin), brightness(img, aside) + 60) << "the shadow moved with the shelf";
    // Moving every frame, then resting: the still map takes the shelf back and stops redrawing.
    for (int i = 0; i < 40; ++i) frame();
    img = frame();
    EXPECT_EQ(renderer->stats().shadowCastersDrawn, 0);
    EXPECT_GT(brightness(img, origin), brightness(img, aside) + 60);
}

// A shadow stand-in is drawn into the shadow map instead of its mesh: a narrow stand-in for a wide
// shelf shades only the ground under the stand-in, and taking it away brings the shelf's own back.
TEST_F(RendererTest, AShadowStandInCastsInPlaceOfItsMesh) {
    MeshRenderer* shelf = nullptr;
    loadTestScene(*e, [&](Scene& s) {
        sunOverGround(s, {0, 6, 6});
        shelf = &addBox(s, {0, 2, 0}, {1.5f, 0.2f, 1.5f}, {0.8f, 0.8f, 0.8f, 1});
        shelf->shadowMesh = MeshBuilder::box({0.3f, 0.2f, 0.3f});
    });
    auto brightness = [&](const CpuImage& img, glm::vec3 world) { return pixelAt(img, world).r; };
    const glm::vec3 centre{0, 0, 0}, underEdge{0.6f, 0, 0.5f}, open{3, 0, 0.5f};
    CpuImage img = frame();
    EXPECT_LT(brightness(img, centre), brightness(img, open) - 60) << "the stand-in's shadow";
    EXPECT_NEAR(brightness(img, underEdge), brightness(img, open), 6) << "no shadow beyond the stand-in";
    shelf->shadowMesh = nullptr;
    img = frame();
    EXPECT_LT(brightness(img, underEdge), brightness(img, open) - 60) << "the shelf's own shadow again";
}

// Moving casters are drawn into a map of their own, cleared each time they move: a caster that
// keeps moving leaves no shadow behind, and one standing apart keeps its own.
TEST_F(RendererTest, AMovingCasterLeavesNoShadowWhereItWas) {
    MeshRenderer *shelf = nullptr, *stool = nullptr;
    loadTestScene(*e, [&](Scene& s) {
        sunOverGround(s, {0, 9, 7});
        addBox(s, {-4, 2, -2}, {1.2f, 0.2f, 1.2f}, {0.8f, 0.8f, 0.8f, 1});  // still: in the still map
        shelf = &addBox(s, {-3, 2, 2}, {1.2f, 0.2f, 1.2f}, {0.8f, 0.8f, 0.8f, 1});
        stool = &addBox(s, {4, 2, -2}, {1.2f, 0.2f, 1.2f}, {0.8f, 0.8f, 0.8f, 1});
    });
    auto brightness = [&](const CpuImage& img, glm::vec3 world) { return pixelAt(img, world).r; };
    const glm::vec3 open{0, 0, -3}, still{-4, 0, -2};
    frame();
    for (int step = 0; step < 4; ++step) {
        const float x = -3.0f + 2.0f * float(step);
        shelf->transform().setPosition({x, 2, 2});
        if (step == 2) stool->transform().setPosition({4, 2, -3});  // a second mover, for one frame
        const CpuImage img = frame();
        const int lit = brightness(img, open);
        EXPECT_LT(brightness(img, {x, 0, 2}), lit - 60) << "under the shelf at step " << step;
        if (step > 0) {
            EXPECT_NEAR(brightness(img, {x - 2.0f, 0, 2}), lit, 6) << "where it was at step " << step;
        }
        EXPECT_LT(brightness(img, still), lit - 60) << "the still shelf's shadow at step " << step;
        EXPECT_LT(brightness(img, step >= 2 ? glm::vec3(4, 0, -3) : glm::vec3(4, 0, -2)), lit - 60)
            << "the stool's at step " << step;
        if (step >= 2) {
            EXPECT_NEAR(brightness(img, {4, 0, -1.5f}), lit, 6) << "not where the stool was";
        }
    }
}

// Only the cells of a baked mesh that can be in view are drawn, and handing the rasteriser its
// work in batches leaves every pixel as it was.
TEST_F(RendererTest, BakedCellsOutOfViewAreLeftOutAndHandingOverChangesNoPixel) {
    auto build = [&](glm::vec3 eye, glm::vec3 target) {
        loadTestScene(*e, [&](Scene& s) {
            GameObject& sun = s.create("Sun");
            sun.transform().setLocalEulerAngles({-60, 30, 0});
            sun.addComponent<DirectionalLight>();
            Camera& cam = addCamera(s, "Cam", eye, {0, 0, 0, 1});
            cam.transform().lookAt(target);
            GameObject& ground = s.create("Ground");
            ground.addComponent<MeshRenderer>(MeshBuilder::plane(60, 60, 20), Material::color({0.8f, 0.8f, 0.8f, 1}))
                .isStatic = true;
            for (int i = 0; i < 6; ++i)
                addBox(s, {-20.0f + 8.0f * float(i), 1, -10}, {1, 2, 1}, {0.7f, 0.3f, 0.2f, 1}).isStatic = true;
        });
    };
    auto bakedFrame = [&] {
        CpuImage img = frame();
        for (int i = 0; i < kBakeWaitFrames && renderer->stats().meshesBaked < renderer->stats().meshesDrawn; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            img = frame();
        }
        EXPECT_EQ(renderer->stats().meshesBaked, renderer->stats().meshesDrawn) << "everything in view baked";
        return img;
    };
    build({0, 80, 0.1f}, {0, 0, 0});  // from high above: all of it
    bakedFrame();
    const int all = renderer->stats().bakedTriangles;
    build({-25, 1.7f, 25}, {-35, 1.0f, 35});  // in a corner, looking out over the edge
    bakedFrame();
    EXPECT_GT(renderer->stats().bakedTriangles, 0);
    EXPECT_LT(renderer->stats().bakedTriangles, all / 4) << "the cells behind are left out";

    // The same frame handed over a triangle at a time, and all at once.
    auto frameHandedOverEvery = [&](int triangles) {
        e = std::make_unique<Engine>();
        e->setHeadless(false);
        RendererOptions options{512};
        options.handOverTriangles = triangles;
        renderer = &e->addSubsystem<Renderer>(*win, options);
        build({0, 6, 20}, {0, 0, -10});
        return bakedFrame();
    };
    const CpuImage batched = frameHandedOverEvery(1), atOnce = frameHandedOverEvery(0);
    ASSERT_EQ(batched.pixels.size(), atOnce.pixels.size());
    EXPECT_TRUE(batched.pixels == atOnce.pixels);
}

// What a baked wall hides is left out, baked or lit per pixel, leaving every pixel as drawing it
// would; a step to the side shows it, and draws it, again.
TEST_F(RendererTest, WhatABakedWallHidesIsLeftOutUntilTheViewReachesIt) {
    MeshRenderer* crate = nullptr;
    auto build = [&](bool hideHidden) {
        e = std::make_unique<Engine>();
        e->setHeadless(false);
        RendererOptions options{512};
        options.hideHidden = hideHidden;
        renderer = &e->addSubsystem<Renderer>(*win, options);
        loadTestScene(*e, [&](Scene& s) {
            GameObject& sun = s.create("Sun");
            sun.transform().setLocalEulerAngles({-50, 20, 0});
            sun.addComponent<DirectionalLight>();
            addCamera(s, "Cam", {0, 1.5f, 8}, {0.1f, 0.2f, 0.3f, 1});
            addBox(s, {0, 1.5f, 0}, {12, 5, 0.3f}, {0.8f, 0.8f, 0.7f, 1}).isStatic = true;  // the wall
            addBox(s, {1, 1, -4}, {2, 2, 2}, {0.9f, 0.2f, 0.1f, 1}).isStatic = true;        // a block behind
            crate = &addBox(s, {-2, 0.5f, -1.5f}, {1, 1, 1}, {0.1f, 0.8f, 0.2f, 1});        // lit per pixel
        });
        CpuImage img = frame();
        for (int i = 0; i < kBakeWaitFrames && renderer->stats().meshesBaked < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            img = frame();
        }
        EXPECT_EQ(renderer->stats().meshesBaked, 2) << "the wall and the block baked";
        return frame();
    };
    const CpuImage drawn = build(false);
    EXPECT_EQ(renderer->stats().bakedCellsHidden, 0);
    EXPECT_EQ(renderer->stats().meshesHidden, 0);
    const CpuImage hidden = build(true);
    EXPECT_GE(renderer->stats().bakedCellsHidden, 1) << "the block";
    EXPECT_EQ(renderer->stats().meshesHidden, 1) << "the crate";
    ASSERT_EQ(drawn.pixels.size(), hidden.pixels.size());
    EXPECT_TRUE(drawn.pixels == hidden.pixels) << "the same picture";

    // Past the wall's end, looking back behind it: both are drawn again.
    Camera::current()->transform().setPosition({9, 1.5f, -1.5f});
    Camera::current()->transform().lookAt({0, 1, -2.5f});
    const CpuImage beside = frame();
    EXPECT_EQ(renderer->stats().bakedCellsHidden, 0);
    EXPECT_EQ(renderer->stats().meshesHidden, 0);
    const Rgb block = pixelAt(beside, {1, 1, -3}), green = pixelAt(beside, crate->transform().position());
    EXPECT_GT(block.r, block.g + 40) << "the block";
    EXPECT_GT(green.g, green.r + 40) << "the crate";
}

// Fog from 10 m to 30 m: what is wholly nearer than its start looks exactly as with no fog (it is
// drawn by programs built without it), what is far takes on the fog's colour; lit per pixel and
// baked alike.
TEST_F(RendererTest, FogLeavesWhatIsNearerThanItsStartAsItIsAndGreysWhatIsFar) {
    for (const bool baked : {false, true}) {
        auto draw = [&](bool fog) {
            e = std::make_unique<Engine>();
            e->setHeadless(false);
            renderer = &e->addSubsystem<Renderer>(*win, RendererOptions{512});
            loadTestScene(*e, [&](Scene& s) {
                RenderSettings& rs = s.create("Look").addComponent<RenderSettings>();
                rs.look.fog = fog;
                rs.look.fogStart = 10;
                rs.look.fogEnd = 30;
                rs.look.fogColor = {0.2f, 0.9f, 0.9f};
                s.create("Sun").addComponent<DirectionalLight>();
                addCamera(s, "Cam", {0, 0, 0}, {0, 0, 0, 1});
                addBox(s, {-1.5f, 0, -5}, {1, 1, 1}, {1, 0, 0, 1}).isStatic = baked;
                addBox(s, {12, 0, -24}, {4, 4, 4}, {1, 0, 0, 1}).isStatic = baked;
            });
            CpuImage img = frame();
            for (int i = 0; baked && i < kBakeWaitFrames && renderer->stats().meshesBaked < 2; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                img = frame();
            }
            EXPECT_EQ(renderer->stats().meshesBaked, baked ? 2 : 0);
            return img;
        };
        const CpuImage clear = draw(false), fogged = draw(true);
        const Rgb nearClear = pixelAt(clear, {-1.5f, 0, -4.5f}), nearFogged = pixelAt(fogged, {-1.5f, 0, -4.5f});
        EXPECT_EQ(nearFogged.r, nearClear.r) << (baked ? "baked" : "lit");
        EXPECT_EQ(nearFogged.g, nearClear.g);
        EXPECT_EQ(nearFogged.b, nearClear.b);
        const Rgb farClear = pixelAt(clear, {12, 0, -22}), farFogged = pixelAt(fogged, {12, 0, -22});
        EXPECT_LT(farClear.g, 20) << (baked ? "baked" : "lit");
        EXPECT_GT(farFogged.g, farClear.g + 60) << "the fog's colour";
    }
}

// Meshes built apart with equal contents share one GL copy and draw as one instanced batch;
// a mesh of other contents gets a batch of its own.
TEST_F(RendererTest, EqualMeshesBuiltApartDrawAsOneBatch) {
    loadTestScene(*e, [](Scene& s) {
        addCamera(s, "Cam", {0, 0, 6}, {0, 0, 0, 1});
        for (int i = 0; i < 5; ++i) addBox(s, {float(i) - 2.0f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0, 1});
        for (int i = 0; i < 3; ++i) addBox(s, {float(i) - 1.0f, -0.8f, 0}, {0.4f, 0.4f, 0.4f}, {0, 1, 0, 1});
    });
    const CpuImage img = frame();
    EXPECT_EQ(renderer->stats().meshesDrawn, 8);
    EXPECT_EQ(renderer->stats().drawCalls, 2) << "one lit call for each of the two shapes (each copy spans too few "
                                                 "pixels to lay its depth first)";
    EXPECT_GT(pixelAt(img, {2, 0.5f, 0.25f}).r, 40) << "each copy at its own place";
    EXPECT_GT(pixelAt(img, {1, -0.8f, 0.2f}).g, 40);

    Camera::current()->transform().setPosition({0, 0, 1.5f});  // close: the copies in view are big
    frame();
    EXPECT_EQ(renderer->stats().drawCalls, 4) << "and for each shape one depth call first";
}

// Indices go to the GL as 16 bits where every vertex number fits and as 32 where one does not:
// a box whose vertices are numbered past 65,535 draws as whole as a plain one, lit per pixel and
// baked.
TEST_F(RendererTest, MeshesNumberedPastSixteenBitsDrawAsWholeAsOthers) {
    std::vector<MeshRenderer*> boxes;
    loadTestScene(*e, [&](Scene& s) {
        GameObject& sun = s.create("Sun");
        sun.transform().setLocalEulerAngles({-90, 0, 0});  // straight down
        sun.addComponent<DirectionalLight>();
        Camera& cam = addCamera(s, "Cam", {0, 8, 8}, {0, 0, 0, 1});
        cam.transform().lookAt({0, 0, 0});
        auto numberedHigh = std::make_shared<Mesh>(*MeshBuilder::box({1, 1, 1}));
        const size_t unused = 70000;  // vertices ahead of the box's own, at its centre
        numberedHigh->positions.insert(numberedHigh->positions.begin(), unused, glm::vec3(0));
        numberedHigh->normals.insert(numberedHigh->normals.begin(), unused, glm::vec3(0, 1, 0));
        numberedHigh->uvs.insert(numberedHigh->uvs.begin(), unused, glm::vec2(0));
        numberedHigh->colors.insert(numberedHigh->colors.begin(), unused, glm::vec4(1));
        for (uint32_t& i : numberedHigh->indices) i += uint32_t(unused);
        for (float x : {-1.5f, 1.5f}) {
            GameObject& go = s.create("Box");
            go.transform().setPosition({x, 0.5f, 0});
            boxes.push_back(&go.addComponent<MeshRenderer>(x < 0 ? numberedHigh : MeshBuilder::box({1, 1, 1}),
                                                           Material::color({1, 0, 0, 1})));
        }
    });
    auto expectBothDrawn = [&](const CpuImage& img, const char* how) {
        for (float x : {-1.5f, 1.5f}) {
            for (glm::vec3 p : {glm::vec3(x, 1, 0), glm::vec3(x - 0.4f, 1, -0.4f), glm::vec3(x + 0.4f, 1, 0.4f)})
                EXPECT_GT(pixelAt(img, p).r, 100) << how << ": the box at x " << x << ", top at " << p.x << ", " << p.z;
        }
    };
    expectBothDrawn(frame(), "lit per pixel");
    for (MeshRenderer* b : boxes) b->isStatic = true;
    CpuImage img = frame();
    for (int i = 0; i < kBakeWaitFrames && renderer->stats().meshesBaked != 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        img = frame();
    }
    EXPECT_EQ(renderer->stats().meshesBaked, 2);
    expectBothDrawn(img, "baked");
}

TEST_F(RendererTest, PointLightBrightensOnlyWithinItsRange) {
    loadTestScene(*e, [](Scene& s) {
        RenderSettings& rs = s.create("Look").addComponent<RenderSettings>();
        rs.look.ambientSky = rs.look.ambientGround = glm::vec3(0.05f);
        rs.look.fog = false;
        Camera& cam = addCamera(s, "Cam", {0, 8, 0.01f}, {0, 0, 0, 1});
        cam.transform().lookAt({0, 0, 0});
        s.create("Ground").addComponent<MeshRenderer>(MeshBuilder::plane(30, 30), Material::color({1, 1, 1, 1}));
        GameObject& lamp = s.create("Lamp");
        lamp.transform().setPosition({-2, 1, 0});
        PointLight& pl = lamp.addComponent<PointLight>();
        pl.color = {1, 1, 1};
        pl.range = 3;
    });
    const CpuImage img = frame();
    const Rgb bright = pixelAt(img, {-2, 0, 0});
    const Rgb dark = pixelAt(img, {2.5f, 0, 0});
    EXPECT_GT(bright.r, 120);
    EXPECT_LT(dark.r, 25);
}

// Each instanced draw gets only the lamps that reach it: every plane is still lit by its own lamp,
// the two of one batch each by theirs, and none by a lamp out of its reach.
TEST_F(RendererTest, EachDrawIsLitByTheLampsThatReachIt) {
    loadTestScene(*e, [](Scene& s) {
        RenderSettings& rs = s.create("Look").addComponent<RenderSettings>();
        rs.look.ambientSky = rs.look.ambientGround = glm::vec3(0.02f);
        rs.look.fog = false;
        Camera& cam = addCamera(s, "Cam", {0, 24, 0.01f}, {0, 0, 0, 1});
        cam.transform().lookAt({0, 0, 0});
        const float xs[3] = {-8, 0, 8};
        const glm::vec3 colors[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            // The first plane a mesh of its own, the other two one batch.
            GameObject& plane = s.create("Plane" + std::to_string(i));
            plane.addComponent<MeshRenderer>(MeshBuilder::plane(i == 0 ? 4.0f : 5.0f, i == 0 ? 4.0f : 5.0f),
                                             Material::color({1, 1, 1, 1}));
            plane.transform().setPosition({xs[i], 0, 0});
            GameObject& lamp = s.create("Lamp" + std::to_string(i));
            lamp.transform().setPosition({xs[i], 1, 0});
            PointLight& pl = lamp.addComponent<PointLight>();
            pl.color = colors[i];
            pl.range = 3;
        }
    });
    const CpuImage img = frame();
    auto at = [&](float x) { return pixelAt(img, {x, 0, 0}); };
    const Rgb a = at(-8), b = at(0), c = at(8);
    EXPECT_GT(a.r, 120);
    EXPECT_LT(std::max(a.g, a.b), 25);
    EXPECT_GT(b.g, 120);
    EXPECT_LT(std::max(b.r, b.b), 25);
    EXPECT_GT(c.b, 120);
    EXPECT_LT(std::max(c.r, c.g), 25);
}

// Static meshes are drawn with their lamp light baked once the level has drawn its first frame:
// the baked ground still shows the lamp's pool of light and the shelf's sun shadow. A static
// crate that moves is lit per pixel where it is, baked again once it rests, and a lamp switched
// off is taken out of the baked light.
TEST_F(RendererTest, StaticMeshesBakeTheirLampLightAndWhatMovesIsLitPerPixel) {
    MeshRenderer* crate = nullptr;
    PointLight* lamp = nullptr;
    loadTestScene(*e, [&](Scene& s) {
        RenderSettings& rs = s.create("Look").addComponent<RenderSettings>();
        rs.look.ambientSky = rs.look.ambientGround = glm::vec3(0.05f);
        rs.look.fog = false;
        GameObject& sun = s.create("Sun");
        sun.transform().setLocalEulerAngles({-90, 0, 0});  // straight down
        sun.addComponent<DirectionalLight>().intensity = 0.4f;
        Camera& cam = addCamera(s, "Cam", {0, 14, 6}, {0, 0, 0, 1});
        cam.transform().lookAt({0, 0, 0});
        GameObject& ground = s.create("Ground");
        ground.addComponent<MeshRenderer>(MeshBuilder::plane(20, 20), Material::color({1, 1, 1, 1})).isStatic = true;
        addBox(s, {3, 2, 0}, {1.5f, 0.2f, 1.5f}, {1, 1, 1, 1}).isStatic = true;  // a shelf shading the ground
        crate = &addBox(s, {4, 0.25f, 4}, {0.5f, 0.5f, 0.5f}, {1, 1, 1, 1});
        crate->isStatic = true;
        GameObject& lampGo = s.create("Lamp");
        lampGo.transform().setPosition({-4, 1, 0});
        lamp = &lampGo.addComponent<PointLight>();
        lamp->color = {1, 1, 1};
        lamp->range = 3;
    });
    auto red = [&](const CpuImage& img, glm::vec3 world) { return pixelAt(img, world).r; };
    // Bakes run on workers: frames go on until `count` meshes draw baked (or plainly never will).
    auto frameWithBaked = [&](int count) {
        CpuImage img = frame();
        for (int i = 0; i < kBakeWaitFrames && renderer->stats().meshesBaked != count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            img = frame();
        }
        EXPECT_EQ(renderer->stats().meshesBaked, count);
        return img;
    };
    const glm::vec3 pool{-4, 0, -1}, open{5, 0, -5}, shaded{3, 0, 0.5f};
    CpuImage img = frame();
    EXPECT_EQ(renderer->stats().meshesBaked, 0) << "the first frame draws without waiting for a bake";
    const int poolPerPixel = red(img, pool);
    img = frameWithBaked(3);
    EXPECT_NEAR(red(img, pool), poolPerPixel, 6) << "baked as it was lit per pixel";
    EXPECT_GT(red(img, pool), red(img, open) + 50) << "the lamp's pool of light";
    EXPECT_GT(red(img, open), red(img, shaded) + 50) << "the shelf's shadow";
    const int crateFar = red(img, {4, 0.5f, 4});

    crate->transform().setPosition({-4, 0.25f, 1.2f});
    img = frame();
    EXPECT_EQ(renderer->stats().meshesBaked, 2) << "the moving crate is lit per pixel";
    const int crateNear = red(img, {-4, 0.5f, 1.2f});
    EXPECT_GT(crateNear, crateFar + 40) << "by the lamp it came to";
    for (int i = 0; i < 40; ++i) frame();
    img = frameWithBaked(3);  // baked again once still
    EXPECT_NEAR(red(img, {-4, 0.5f, 1.2f}), crateNear, 6);

    lamp->intensity = 0;
    img = frame();
    EXPECT_EQ(renderer->stats().meshesBaked, 1) << "the shelf, out of the lamp's reach, keeps its bake; the "
                                                   "others are lit per pixel until baked for the new light";
    EXPECT_LT(red(img, pool), red(img, open) + 6);
    img = frameWithBaked(3);
    EXPECT_LT(red(img, pool), red(img, open) + 6) << "the lamp's light is gone from the bake";
}

// Baked ground the still casters' occlusion knows to be wholly lit or wholly shadowed takes its sun
// from its vertices, with the colours the per-pixel shadow lookup gave it; a caster the occlusion
// does not hold (one that is not static) still throws its shadow on it, and takes it along when
// it moves.
TEST_F(RendererTest, BakedGroundTakesItsStillShadowsFromTheBakeAndWhatMovesStillShadowsIt) {
    MeshRenderer* shelf = nullptr;
    loadTestScene(*e, [&](Scene& s) {
        RenderSettings& rs = s.create("Look").addComponent<RenderSettings>();
        rs.look.fog = false;
        GameObject& sun = s.create("Sun");
        sun.transform().setLocalEulerAngles({-45, 90, 0});  // towards -X, halfway down
        ASSERT_LT(sun.transform().forward().x, -0.6f);
        sun.addComponent<DirectionalLight>().intensity = 0.8f;
        Camera& cam = addCamera(s, "Cam", {-14, 10, 0}, {0, 0, 0, 1});
        cam.transform().lookAt({-2, 0, 0});
        GameObject& ground = s.create("Ground");
        ground.addComponent<MeshRenderer>(MeshBuilder::plane(20, 20, 20), Material::color({1, 1, 1, 1})).isStatic =
            true;
        addBox(s, {-4, 1.5f, 0}, {2, 0.2f, 6}, {1, 1, 1, 1}).isStatic = true;  // a roof
        shelf = &addBox(s, {4, 2, 0}, {1.2f, 0.2f, 1.2f}, {1, 1, 1, 1});       // not static
    });
    // The sun throws the roof's shadow 1.5 m along, the shelf's 2 m.
    const glm::vec3 underRoof{-5.5f, 0, 0.5f}, open{-2, 0, 4}, underShelf{2, 0, 0}, shelfMovedTo{4, 2, -4};
    auto red = [&](const CpuImage& img, glm::vec3 world) { return pixelAt(img, world).r; };
    CpuImage img = frame();
    for (int i = 0; i < kBakeWaitFrames && renderer->stats().meshesBaked != 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        img = frame();
    }
    ASSERT_EQ(renderer->stats().meshesBaked, 2);
    // Before the occlusion is in, every baked cell looks the sun's shadow up.
    const int looked[] = {red(img, underRoof), red(img, open), red(img, underShelf)};
    EXPECT_GT(looked[1], looked[0] + 50) << "the roof's shadow";
    EXPECT_GT(looked[1], looked[2] + 50) << "the shelf's shadow";
    // The occlusion, then both bakes again with it.
    auto classified = [&] {
        return renderer->stats().bakedShadowLookupTriangles < renderer->stats().bakedTriangles * 3 / 4;
    };
    for (int i = 0; i < kBakeWaitFrames && !classified(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        img = frame();
    }
    EXPECT_TRUE(classified()) << "the ground away from the shelf and the roof's shadow's edge takes its sun from the "
                                 "bake";
    EXPECT_GT(renderer->stats().bakedShadowLookupTriangles, 0) << "round the shelf and the roof's edge it is looked up";
    EXPECT_NEAR(red(img, underRoof), looked[0], 3);
    EXPECT_NEAR(red(img, open), looked[1], 3);
    EXPECT_NEAR(red(img, underShelf), looked[2], 3) << "the shelf's shadow is still there";

    shelf->transform().setPosition(shelfMovedTo);
    img = frame();
    EXPECT_GT(red(img, underShelf), red(img, shelfMovedTo - glm::vec3(2, 2, 0)) + 50)
        << "the shadow went with the shelf";
    EXPECT_NEAR(red(img, underShelf), looked[1], 3);
}

// An image made on use is drawn the first time a frame shows it, once: its pixels are given back
// after the upload, and the frames after draw from the GPU's copy without making it again.
TEST_F(RendererTest, AnImageMadeOnUseIsMadeOnceWhenShownAndKeptOnlyOnTheGpu) {
    int made = 0;
    const TextureId tex = TextureRegistry::instance().addMadeOnUse([&made] {
        ++made;
        CpuImage red;
        red.width = red.height = 1;
        red.pixels = {255, 0, 0, 255};
        return red;
    });
    SpriteRenderer* sprite = nullptr;
    loadTestScene(*e, [&](Scene& s) {
        addCamera(s, "Cam", {0, 0, 0}, {0, 0, 0, 1});
        GameObject& go = s.create("Slip");
        go.transform().setPosition({0, 0, -3});
        sprite = &go.addComponent<SpriteRenderer>();
        sprite->sprite = tex;
        sprite->size = {2, 2};
        go.setActive(false);
    });
    frame();
    EXPECT_EQ(made, 0) << "not made while hidden";
    sprite->gameObject().setActive(true);
    for (int i = 0; i < 3; ++i) {
        const CpuImage img = frame();
        EXPECT_GT(pixel(img, 160, 120).r, 200) << "frame " << i;
        EXPECT_LT(pixel(img, 160, 120).g, 40) << "frame " << i;
    }
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(TextureRegistry::instance().peek(tex)->pixels.empty()) << "the CPU copy is given back";
}

TEST_F(RendererTest, SpriteFlipXMirrorsTheImage) {
    CpuImage halves;
    halves.width = 2;
    halves.height = 1;
    halves.pixels = {255, 0, 0, 255, 0, 255, 0, 255};  // left red, right green
    const TextureId tex = TextureRegistry::instance().add(halves);
    SpriteRenderer* sprite = nullptr;
    loadTestScene(*e, [&](Scene& s) {
        addCamera(s, "Cam", {0, 0, 0}, {0, 0, 0, 1});
        GameObject& go = s.create("Footprint");
        go.transform().setPosition({0, 0, -3});
        sprite = &go.addComponent<SpriteRenderer>();
        sprite->sprite = tex;
        sprite->size = {2, 2};
    });
    CpuImage img = frame();
    EXPECT_GT(pixel(img, 130, 120).r, 200);
    EXPECT_GT(pixel(img, 190, 120).g, 200);
    sprite->flipX = true;
    img = frame();
    EXPECT_GT(pixel(img, 130, 120).g, 200);
    EXPECT_GT(pixel(img, 190, 120).r, 200);
}

// A translucent sprite, particle and lit box mix their colour with what is behind them, and the
// picture stays opaque there: alpha left below one shows through in a screenshot (and in a window
// composed by its alpha), turning dark red pale.
TEST_F(RendererTest, TranslucentDrawsBlendTheirColourAndLeaveThePictureOpaque) {
    CpuImage darkRed;
    darkRed.width = darkRed.height = 1;
    darkRed.pixels = {102, 0, 0, 255};
    const TextureId tex = TextureRegistry::instance().add(darkRed);
    loadTestScene(*e, [&](Scene& s) {
        addCamera(s, "Cam", {0, 0, 0}, {1, 1, 1, 1});
        GameObject& sprite = s.create("Sprite");
        sprite.transform().setPosition({-1, 0, -3});
        auto& sr = sprite.addComponent<SpriteRenderer>();
        sr.sprite = tex;
        sr.size = {1, 1};
        sr.color = {1, 1, 1, 0.5f};
        GameObject& smoke = s.create("Blood");
        smoke.transform().setPosition({1, 0, -3});
        auto& ps = smoke.addComponent<ParticleSystem>();
        ps.burstCount = 1;
        ps.startSpeed = 0;
        ps.startLifetime = ps.duration = 100;
        ps.startSize = ps.endSize = 1.2f;
        ps.texture = tex;
        ps.startColor = ps.endColor = {1, 1, 1, 0.5f};
        ps.stop(true);  // the burst again, as set up here
        ps.play();
        addBox(s, {0, -0.9f, -3}, {0.5f, 0.5f, 0.5f}, {0.4f, 0, 0, 0.5f});
    });
    const CpuImage img = frame();
    const auto alpha = [&](int x, int y) {
        return int(img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3]);
    };
    struct Spot {
        const char* what;
        int x, y;
    };
    for (const Spot& at : {Spot{"sprite", 91, 120}, Spot{"particle", 229, 120}, Spot{"box", 160, 182}}) {
        SCOPED_TRACE(at.what);
        const Rgb c = pixel(img, at.x, at.y);
        EXPECT_EQ(alpha(at.x, at.y), 255);
        EXPECT_LT(c.g, 200);  // drawn: not the white background
        EXPECT_GT(c.r, c.g);
    }
    EXPECT_GT(pixel(img, 229, 120).r, pixel(img, 229, 120).g + 30);
    // Half of dark red (102) over white: (0.5 * 102 + 0.5 * 255, 0.5 * 255, 0.5 * 255).
    const Rgb half = pixel(img, 91, 120);
    EXPECT_NEAR(half.r, 178, 10);
    EXPECT_NEAR(half.g, 128, 10);
}

TEST_F(RendererTest, UiQuadsDrawOverTheSceneInWindowPixels) {
    // A glyph-like coverage texture: a solid block with a hole, drawn in white.
    CpuImage glyph;
    glyph.width = glyph.height = 8;
    glyph.channels = 1;
    glyph.pixels.assign(64, 255);
    const TextureId atlas = TextureRegistry::instance().add(glyph);
    // The UI system's frame list is what the renderer draws by default.
    UiDrawList& list = frameUiDrawList();
    list.clear();
    auto quad = [&](UiBatch& b, float x0, float y0, float x1, float y1, glm::vec4 c) {
        const UiVertex v00{{x0, y0}, {0, 0}, c}, v10{{x1, y0}, {1, 0}, c}, v11{{x1, y1}, {1, 1}, c},
            v01{{x0, y1}, {0, 1}, c};
        b.vertices.insert(b.vertices.end(), {v00, v10, v11, v00, v11, v01});
    };
    quad(list.batchFor(atlas, true), 40, 20, 120, 60, {1, 1, 1, 1});
    quad(list.batchFor(0, false), 200, 150, 260, 200, {0, 0, 1, 0.5f});
    loadTestScene(*e, [](Scene& s) { addCamera(s, "Cam", {0, 0, 0}, {0, 0, 0, 1}); });
    CpuImage img = frame();
    const Rgb text = pixel(img, 80, 40);  // top-left origin: 40 px from the top
    EXPECT_GT(text.r, 240);
    EXPECT_GT(text.g, 240);
    EXPECT_LT(pixel(img, 80, 200).r, 10);  // the same x near the bottom stays background
    const Rgb half = pixel(img, 230, 175);
    EXPECT_NEAR(half.b, 128, 8);  // straight alpha blended over black

    // Changing the atlas bumps its version and the next frame shows the new coverage.
    CpuImage* a = TextureRegistry::instance().get(atlas);
    std::fill(a->pixels.begin(), a->pixels.end(), 0);
    TextureRegistry::instance().markChanged(atlas);
    img = frame();
    EXPECT_LT(pixel(img, 80, 40).r, 10);

    // A source set on the renderer takes the place of the frame list.
    static const UiDrawList empty;
    Renderer::setUiSource([]() -> const UiDrawList& { return empty; });
    EXPECT_LT(pixel(frame(), 230, 175).b, 10);
    list.clear();
}

TEST_F(RendererTest, ScreenshotWritesThePngOfTheLastFrame) {
    loadTestScene(*e, [](Scene& s) {
        addCamera(s, "Cam", {0, 0, 0}, {0, 0, 0, 1});
        addBox(s, {0, 0, -5}, {1, 1, 1}, {1, 0, 0, 1});
    });
    const ScriptCommand* cmd = e->automation().command("screenshot");
    ASSERT_NE(cmd, nullptr);
    testsupport::SceneDriver host(*e);
    host.setHeadless(false);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(getpid()) + ".png")).string();
    CommandResult r = (*cmd)({path}, host);  // before any frame: draws one first
    ASSERT_TRUE(r.ok) << r.error;
    const testsupport::Png shot = testsupport::readPng(path);
    std::remove(path.c_str());
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 240);
    const auto centre = shot.pixel(160, 120);
    EXPECT_GT(centre[0], 60);
    EXPECT_LT(centre[1], 10);

    EXPECT_FALSE((*cmd)({}, host).ok);
    r = (*cmd)({"/nonexistent-dir/x.png"}, host);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot write"), std::string::npos) << r.error;
}

// The phone build runs the same shaders as GLSL ES 3.00; mesa offers an ES context here too.
TEST(RendererGles, SameShadersDrawUnderOpenGlEs) {
    if (!test::XDisplay::available()) GTEST_SKIP() << "no X server for GL tests: " << test::XDisplay::reason();
    WindowOptions o;
    o.width = 160;
    o.height = 120;
    o.hidden = true;
    o.gles = true;
    std::string error;
    auto win = Window::open(o, error);
    if (!win) GTEST_SKIP() << "no OpenGL ES context on this machine: " << error;
    ASSERT_TRUE(win->isGles());
    ASSERT_EQ(win->shaderPreamble().rfind("#version 300 es", 0), 0u);
    {
        Engine e;
        Renderer& r = e.addSubsystem<Renderer>(*win, RendererOptions{512});
        loadTestScene(e, [](Scene& s) {
            s.create("Sun").addComponent<DirectionalLight>();
            s.create("Cam").addComponent<Camera>();
            GameObject& box = s.create("Box");
            box.transform().setPosition({0, 0, -4});
            box.addComponent<MeshRenderer>(MeshBuilder::box({1, 1, 1}), Material::color({1, 0, 0, 1}));
        });
        e.runFrame(1.0f / 60);
        ASSERT_TRUE(r.failure().empty()) << r.failure();
        CpuImage img;
        ASSERT_TRUE(r.capture(img));
        const Rgb c = pixel(img, 80, 60);
        EXPECT_GT(c.r, 180);
        EXPECT_LT(c.g, 60);
    }
}

// Frames without a view (the menus) prepare the view's drawing a step a frame. None of it shows in
// those frames, and the view drawn after them is the one a renderer that never idled draws.
TEST_F(RendererTest, FramesWithoutAViewShowNothingOfWhatTheyPrepare) {
    e.reset();  // each quality below gets engines of its own
    const auto build = [](Scene& s) {
        s.create("Sun").addComponent<DirectionalLight>();
        s.create("Cam").addComponent<Camera>();
        MeshRenderer& floor = addBox(s, {0, -1.5f, -6}, {8, 0.2f, 8}, {1, 1, 1, 1});
        floor.material.texture = ProceduralTexture::Tiles;
        floor.isStatic = true;
        addBox(s, {0.5f, -0.5f, -4}, {0.6f, 0.6f, 0.6f}, {0.2f, 0.4f, 1, 1});
        addBox(s, {-0.8f, -0.4f, -3}, {0.5f, 0.5f, 0.5f}, {1, 0, 0, 0.5f});
    };
    // The view after `idleFrames` frames without one, in an engine of its own.
    const auto view = [&](RenderQuality quality, int idleFrames) {
        Engine engine;
        engine.setHeadless(false);
        Screen::setSize(win->drawableWidth(), win->drawableHeight());
        RenderQuality::current() = quality;
        Renderer& r = engine.addSubsystem<Renderer>(*win, RendererOptions{512});
        loadTestScene(engine, [](Scene&) {});
        for (int i = 0; i < idleFrames; ++i) {
            engine.runFrame(1.0f / 60);
            uint8_t corner[4] = {1, 1, 1, 1};
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
            EXPECT_EQ(int(corner[0]) + corner[1] + corner[2], 0) << "frame " << i;
            win->swap();
        }
        loadTestScene(engine, build);
        for (int i = 0; i < 4; ++i) engine.runFrame(1.0f / 60);  // the floor's bake taken up
        CpuImage img;
        EXPECT_TRUE(r.capture(img));
        return img;
    };
    RenderQuality full, low;
    low.shadows = false;
    low.renderScale = 0.5f;
    for (const RenderQuality& q : {full, low}) {
        SCOPED_TRACE(q.shadows ? "full quality" : "half size, no shadows");
        const CpuImage afterIdle = view(q, 12), straight = view(q, 0);
        ASSERT_EQ(afterIdle.pixels.size(), straight.pixels.size());
        EXPECT_TRUE(afterIdle.pixels == straight.pixels);
        EXPECT_GT(pixel(afterIdle, 160, 200).r + pixel(afterIdle, 160, 200).g, 100) << "the floor drawn";
    }
}

TEST(ScreenshotHeadless, FailsWithAClearMessage) {
    Engine e;
    registerScreenshotCommand(e.automation());
    testsupport::SceneDriver host(e);
    const CommandResult r = (*e.automation().command("screenshot"))({"shot.png"}, host);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "screenshot needs a window");
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
}

TEST(WindowOptionsTest, ParsesSizes) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {{"1280x720", true, 1280, 720}, {"640X480", true, 640, 480}, {"1280", false, 0, 0},
                 {"x720", false, 0, 0},         {"12a0x720", false, 0, 0},   {"10x10", false, 0, 0},
                 {"1280x720x", false, 0, 0},    {"-5x100", false, 0, 0}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::string error;
        EXPECT_EQ(WindowOptions::parseSize(c.text, w, h, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
}  // namespace eng
