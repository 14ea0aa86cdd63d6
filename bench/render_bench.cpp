// Frame time of a scene of 2,000 boxes with shadows at 1280×720, drawn by the real renderer
// (under Xvfb with mesa's software rasteriser on a machine without a GPU), reported as a share
// of the 16.7 ms frame budget. Prints figures only.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/point_light.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot_command.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "tests/support/x_display.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// Every value below is computed from the box index, with no random numbers, so each run builds the
// same scene and its figures can be compared between runs.
void buildBoxes(eng::Scene& s) {
    using namespace eng;
    GameObject& sun = s.create("Sun");
    sun.transform().setLocalEulerAngles({-50, 30, 0});
    sun.addComponent<DirectionalLight>().shadows = true;
    GameObject& cam = s.create("Camera");
    cam.transform().setPosition({0, 12, 30});
    cam.transform().lookAt({0, 0, -10});
    cam.addComponent<Camera>();
    s.create("Ground").addComponent<MeshRenderer>(MeshBuilder::plane(200, 200, 4),
                                                  Material::textured(ProceduralTexture::Grass));
    // Both meshes are built once and shared by the 2,000 renderers, which hold them as const.
    auto box = std::shared_ptr<const Mesh>(MeshBuilder::box({1, 1, 1}));
    auto rounded = std::shared_ptr<const Mesh>(MeshBuilder::roundedBox({1, 1, 1}, 0.15f, 2));
    for (int i = 0; i < 2000; ++i) {
        // A grid of 50 columns by 40 rows: box 137 gets x = 37, z = 2.
        const int x = i % 50, z = i / 50;
        GameObject& go = s.create("Box");
        // Box 137 lands at (19.2, 1.0, 16.8), its height being one of 0.5, 1.0 or 1.5. The 1.6
        // spacing exceeds the 1.41 diagonal of a unit box, so neighbours turned by any yaw do not
        // cut into each other.
        go.transform().setPosition(
            {float(x) * 1.6f - 40.0f, 0.5f + float((x * 7 + z * 3) % 3) * 0.5f, float(z) * -1.6f + 20.0f});
        go.transform().setLocalEulerAngles({0, float((x * 13 + z * 29) % 90), 0});
        const glm::vec4 color(0.4f + 0.6f * float(x % 5) / 4.0f, 0.5f, 0.4f + 0.6f * float(z % 7) / 6.0f, 1.0f);
        // The divisors 4 and 3 share no factor, so each run of 12 boxes holds all four pairings of
        // shape and material: 1 rounded wood, 2 rounded plain, 3 sharp wood and 6 sharp plain.
        go.addComponent<MeshRenderer>(
            i % 4 == 0 ? rounded : box,
            i % 3 == 0 ? Material::textured(ProceduralTexture::Wood, color) : Material::color(color));
    }
    for (int i = 0; i < 8; ++i) {
        GameObject& lamp = s.create("Lamp");
        lamp.transform().setPosition({float(i) * 10.0f - 35.0f, 3.0f, 5.0f});
        lamp.addComponent<PointLight>();
    }
}

void BM_Frame2000BoxesWithShadows(benchmark::State& state) {
    if (!eng::test::XDisplay::available()) {
        state.SkipWithError(("no X server to draw into: " + eng::test::XDisplay::reason()).c_str());
        return;
    }
    eng::WindowOptions opts;
    opts.width = 1280;
    opts.height = 720;
    // With vsync on, the swap could wait for the display's refresh, and that wait would be counted
    // as frame time.
    opts.vsync = false;
    opts.hidden = true;
    std::string error;
    auto window = eng::Window::open(opts, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        // This inner scope destroys the engine, and the renderer built on the window, while the
        // window is still open.
        eng::Engine engine;
        engine.setHeadless(false);
        auto& renderer = engine.addSubsystem<eng::Renderer>(*window);
        engine.scenes().registerScene("Boxes", [](eng::SceneRecipe& r) { r.step("boxes", buildBoxes); });
        engine.scenes().loadSceneNow("Boxes");
        engine.runFrame(1.0f / 60);  // first frame uploads meshes and textures
        // Waits for the warm-up frame's GL work to end, so that none of it is charged to the first
        // timed frame.
        glFinish();
        double totalMs = 0;
        int frames = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.runFrame(1.0f / 60);
            window->swap();  // as the program does after every frame
            glFinish();      // count the GPU (here: CPU rasteriser) work, not just its queueing
            totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
        }
        // The mean over the timed frames, or 0 if none ran. A mean of 25 ms gives a budget_ratio
        // of 1.5.
        const double ms = frames ? totalMs / frames : 0;
        state.counters["frame_ms"] = ms;
        state.counters["budget_ratio"] = ms / kBudgetMs;
        state.counters["drawn"] = renderer.stats().meshesDrawn;
        state.counters["culled"] = renderer.stats().meshesCulled;
        state.counters["casters"] = renderer.stats().shadowCasters;
        state.counters["draw_calls"] = renderer.stats().drawCalls;
        std::printf(
            "render: %.2f ms per frame at 1280x720 = %.2f x the 16.7 ms budget (%d drawn, %d culled, %d draw calls)\n",
            ms, ms / kBudgetMs, renderer.stats().meshesDrawn, renderer.stats().meshesCulled,
            renderer.stats().drawCalls);
        // Optional picture of the scene, written to the path in this variable. It comes after the
        // timed loop, so reading back and encoding the image do not affect the figures.
        if (const char* shot = std::getenv("RENDER_BENCH_SHOT")) {
            eng::CpuImage img;
            std::string why;
            if (!renderer.capture(img) || !eng::writePng(img, shot, why))
                std::printf("render: no shot: %s\n", why.c_str());
        }
    }
}
// A fixed count keeps the library from calling the function repeatedly to find one, which would
// rebuild the scene and print the summary each time.
BENCHMARK(BM_Frame2000BoxesWithShadows)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
