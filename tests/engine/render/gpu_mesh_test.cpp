// Meshes as the GL copy holds them: vertex tints within 0..1 and beyond it draw as they were made.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "scene_helpers.h"
#include "tests/support/x_display.h"

namespace eng {
namespace {

// Three boxes side by side whose vertex tint times base colour is the same grey: 0.5 × 1,
// 1 × 0.5 and 4 × 0.125 (a tint above one keeps its full range). They draw alike, lit alike.
TEST(GpuMesh, VertexTintsInAndBeyondTheUnitRangeDrawAsMade) {
    Log::setEchoToStderr(false);
    std::string why;
    auto win = test::glTestWindow(320, 240, why);
    if (!win) GTEST_SKIP() << why;
    CpuImage img;
    std::vector<glm::vec3> at;
    {
        Engine e;
        e.setHeadless(false);
        Renderer& renderer = e.addSubsystem<Renderer>(*win, RendererOptions{512});
        test::loadTestScene(e, [&](Scene& s) {
            s.create("Sun").addComponent<DirectionalLight>();
            GameObject& cam = s.create("Cam");
            Camera& c = cam.addComponent<Camera>();
            c.clearMode = Camera::ClearMode::SolidColor;
            c.clearColor = {0, 0, 0, 1};
            const float tints[3] = {0.5f, 1.0f, 4.0f}, bases[3] = {1.0f, 0.5f, 0.125f};
            for (int i = 0; i < 3; ++i) {
                auto mesh = std::make_shared<Mesh>(*MeshBuilder::box({0.8f, 0.8f, 0.8f}));
                for (glm::vec4& col : mesh->colors) col = glm::vec4(glm::vec3(tints[i]), 1.0f);
                GameObject& go = s.create("Box");
                const glm::vec3 p(float(i - 1) * 1.0f, 0.0f, -5.0f);
                go.transform().setPosition(p);
                go.addComponent<MeshRenderer>(mesh, Material::color(glm::vec4(glm::vec3(bases[i]), 1.0f)));
                at.push_back(p + glm::vec3(0, 0, 0.4f));
            }
        });
        e.runFrame(1.0f / 60);
        ASSERT_TRUE(renderer.failure().empty()) << renderer.failure();
        ASSERT_TRUE(renderer.capture(img));
        for (glm::vec3& p : at) p = Camera::current()->worldToScreenPoint(p);
    }
    glm::ivec3 lit[3];
    for (int i = 0; i < 3; ++i) {
        const uint8_t* px =
            &img.pixels[(size_t(img.height - 1 - int(at[i].y)) * size_t(img.width) + size_t(at[i].x)) * 4];
        lit[i] = {px[0], px[1], px[2]};
    }
    EXPECT_GT(lit[0].r, 40) << "lit, not black";
    for (int i = 1; i < 3; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(lit[i][k], lit[0][k], 3) << "box " << i << " channel " << k;
}

}  // namespace
}  // namespace eng
