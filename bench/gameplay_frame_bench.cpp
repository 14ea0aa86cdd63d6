// Frame time of the real GamePlay scene at 1280×720 (or --size WxH), drawn by the real renderer
// under Xvfb (mesa's software rasteriser on a machine without a GPU): a fixed camera path from the
// gate across the front yard, through the front door, down the hall, round the living room and out
// again, run with the scene's own monsters and then with 1, 8, 32 and 128 of them. Prints, for
// each run, the median, mean (what a timedemo reports) and 95th percentile ms a frame, the draw
// calls, the size the 3D view was drawn at, and the median ms of each renderer pass (timed in a
// separate lap of the path, since timing a pass waits for the GL). "cpu" is the mean CPU time a
// frame of the whole process, the rasteriser's threads included, which a busy machine disturbs
// less than the wall clock; "main" is the mean CPU time of the thread that runs the frame, the part
// the rasteriser's threads cannot share. "load" is the level load as a press starts it: GamePlay
// built and its first frame drawn and finished. The busiest level (the most monsters) is drawn at
// the "High" picture preset, pinned so that the first launch's quality probe cannot change it
// between rows.
// Figures only; nothing is asserted.
//
// --all-lamps gives every draw all of the frame's lamps, as the renderer did before it picked the
// lamps that reach each draw, and --draw-hidden draws what the house's big surfaces hide, as the
// renderer did before it left that out: for comparing the two in one session. The house's
// navigation mesh is the one baked with the game, as the program hands it over;
// --no-shipped-navigation leaves it out, so the first load voxelises the yard as a build without
// the bake does. --menu-frames N draws N frames of the first screen before the press (default 1),
// as a player's way through the menus gives the renderer idle frames to prepare the view's drawing in.
//
//   bench_gameplay_frame_bench [--frames N] [--monsters 0,1,8,32,128] [--quality 0|1|2] [--all-lamps]
//                              [--draw-hidden] [--no-shipped-navigation] [--menu-frames N] [--size WxH]
//                              [--shot-dir DIR]
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/busiest_level.h"
#include "content/bake/shipped_navigation.h"
#include "content/game_scenes.h"
#include "content/house/house_navigation.h"
#include "engine/audio/audio_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/log.h"
#include "engine/platform/malloc_arenas.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot_command.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"
#include "game/core/game_manager.h"
#include "game/core/player_settings.h"
#include "tests/support/program_services.h"
#include "tests/support/x_display.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The camera path: eye positions and the yaw the view faces there (degrees, 0 = -Z, 90 = -X).
struct Key {
    glm::vec3 eye;
    float yaw, pitch;
};
const Key kPath[] = {
    {{0.0f, 1.62f, 55.0f}, 0.0f, -4.0f},      // at the gate, the house and the front yard ahead
    {{0.0f, 1.62f, 30.0f}, 20.0f, -4.0f},     // up the garden path, the van to the right
    {{0.0f, 1.62f, 4.0f}, 0.0f, 0.0f},        // at the front door
    {{0.0f, 1.62f, -8.0f}, 0.0f, 0.0f},       // in the hall
    {{-1.0f, 1.62f, -8.0f}, 90.0f, -5.0f},    // turning into the living room
    {{-12.0f, 1.62f, -8.0f}, 150.0f, -5.0f},  // across the living room
    {{-1.0f, 1.62f, -12.0f}, 270.0f, 0.0f},   // back in the hall, facing the kitchen door
    {{0.0f, 1.62f, -28.0f}, 0.0f, 0.0f},      // down the hall to the back door
    {{0.0f, 1.62f, -40.0f}, 200.0f, 5.0f},    // in the back yard, looking back at the house
};
constexpr int kKeys = int(sizeof(kPath) / sizeof(kPath[0]));

Key along(float t) {  // t in 0..1 over the whole path
    const float x = std::clamp(t, 0.0f, 1.0f) * float(kKeys - 1);
    const int i = std::min(int(x), kKeys - 2);
    const float f = x - float(i);
    const Key &a = kPath[i], &b = kPath[i + 1];
    return {glm::mix(a.eye, b.eye, f), glm::mix(a.yaw, b.yaw, f), glm::mix(a.pitch, b.pitch, f)};
}

// CPU seconds of the whole process, the rasteriser's threads included: on a busy machine the
// wall clock says more about the neighbours than about the frame.
double cpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / double(v.size());
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

struct Run {
    int monsters = 0;
    double medianMs = 0, meanMs = 0, p95Ms = 0, cpuMs = 0, mainMs = 0, loadMs = 0;
    int drawCalls = 0, drawn = 0, casters = 0, viewWidth = 0, viewHeight = 0;
    double passMs[eng::Renderer::PassCount] = {};
};

std::vector<int> parseList(const char* text) {
    std::vector<int> out;
    for (const char* p = text; *p;) {
        out.push_back(std::atoi(p));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
    }
    return out;
}

void collectTagged(eng::GameObject& go, const std::string& tag, std::vector<eng::GameObject*>& out) {
    if (go.compareTag(tag)) out.push_back(&go);
    for (const auto& child : go.children()) collectTagged(*child, tag, out);
}

// The level's monsters (awake or still waiting for the level to wake them), then copies of the
// first on a grid over the front yard, where the first part of the path looks.
void setMonsterCount(eng::Scene& scene, eng::Engine& engine, int wanted) {
    std::vector<eng::GameObject*> have;
    for (const auto& root : scene.roots()) collectTagged(*root, "Enemy", have);
    if (have.empty()) return;
    for (int i = 0; i < int(have.size()); ++i) have[size_t(i)]->setActive(i < wanted);
    eng::GameObject& original = *have.front();
    for (int i = int(have.size()); i < wanted; ++i) {
        eng::GameObject& copy = engine.instantiate(original);
        const int col = i % 16, row = i / 16;
        copy.transform().setPosition({-24.0f + 3.2f * float(col), 0.0f, 10.0f + 4.0f * float(row)});
        copy.setActive(true);
    }
}

Run runPath(eng::Engine& engine, eng::Window& window, eng::Renderer& renderer, eng::GameObject& eye, int frames,
            bool timePasses, const std::string& shotPrefix) {
    Run r;
    std::vector<double> ms, cpu, main;
    std::vector<double> pass[eng::Renderer::PassCount];
    for (int f = 0; f < frames; ++f) {
        const Key k = along(float(f) / float(std::max(frames - 1, 1)));
        eye.transform().setPosition(k.eye);
        eye.transform().setEulerAngles({k.pitch, k.yaw, 0.0f});
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID), m0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        engine.runFrame(kStep);
        window.swap();  // as the program does after every frame
        glFinish();     // count the rasteriser's work, not just its queueing
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - c0);
        main.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - m0);
        const auto& s = renderer.stats();
        r.drawCalls = std::max(r.drawCalls, s.drawCalls);
        r.drawn = std::max(r.drawn, s.meshesDrawn);
        r.casters = std::max(r.casters, s.shadowCasters);
        r.viewWidth = s.sceneWidth;
        r.viewHeight = s.sceneHeight;
        for (int p = 0; p < eng::Renderer::PassCount; ++p) pass[p].push_back(s.passMs[p]);
        if (!shotPrefix.empty() && (f == 0 || f == frames / 3 || f == frames * 2 / 3)) {
            eng::CpuImage img;
            std::string why;
            const std::string path = shotPrefix + std::to_string(f) + ".png";
            if (!renderer.capture(img) || !eng::writePng(img, path, why))
                std::printf("no shot %s: %s\n", path.c_str(), why.c_str());
        }
    }
    r.medianMs = percentile(ms, 0.5);
    r.meanMs = mean(ms);
    r.p95Ms = percentile(ms, 0.95);
    r.cpuMs = mean(cpu);
    r.mainMs = mean(main);
    if (timePasses)
        for (int p = 0; p < eng::Renderer::PassCount; ++p) r.passMs[p] = percentile(pass[p], 0.5);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    eng::useFewMallocArenas();  // as the game does, so the figures are the game's
    int frames = 360, menuFrames = 1;
    std::vector<int> counts = {0, 1, 8, 32, 128};
    std::string shotDir;
    int quality = PictureQuality::High;
    int width = 1280, height = 720;
    bool allLamps = false, shippedNavigation = true, drawHidden = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(2, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--menu-frames") && i + 1 < argc)
            menuFrames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--monsters") && i + 1 < argc)
            counts = parseList(argv[++i]);
        else if (!std::strcmp(argv[i], "--all-lamps"))
            allLamps = true;
        else if (!std::strcmp(argv[i], "--draw-hidden"))
            drawHidden = true;
        else if (!std::strcmp(argv[i], "--no-shipped-navigation"))
            shippedNavigation = false;
        else if (!std::strcmp(argv[i], "--quality") && i + 1 < argc)
            quality = std::clamp(std::atoi(argv[++i]), 0, 2);
        else if (!std::strcmp(argv[i], "--shot-dir") && i + 1 < argc)
            shotDir = argv[++i];
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc &&
                 std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
            ++i;
        else {
            std::fprintf(
                stderr,
                "usage: %s [--frames N] [--monsters 0,1,8,32,128] [--quality 0|1|2] [--all-lamps] [--draw-hidden] "
                "[--no-shipped-navigation] [--menu-frames N] [--size WxH] [--shot-dir DIR]\n",
                argv[0]);
            return 2;
        }
    }
    if (!eng::test::XDisplay::available()) {
        std::printf("gameplay frames: skipped, no X server: %s\n", eng::test::XDisplay::reason().c_str());
        return 0;
    }
    if (shippedNavigation) house::useShippedNavigation(house::shippedNavigation());
    eng::Log::setEchoToStderr(false);
    eng::WindowOptions opts;
    opts.width = width;
    opts.height = height;
    opts.vsync = false;
    std::string error;
    auto window = eng::Window::open(opts, error);
    if (!window) {
        std::printf("gameplay frames: skipped, no window: %s\n", error.c_str());
        return 0;
    }
    eng::Screen::setSize(width, height);
    int levelIndex = -1, levelMonsters = 0;
    std::printf(
        "gameplay frames at %dx%d, %d frames a lap, picture preset %s%s, %d menu frames before the press (%s)\n", width,
        height, frames, PictureQuality::name(quality), allLamps ? ", every lamp in every draw" : "", menuFrames,
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("%8s %9s %9s %9s %9s %6s %6s %6s %7s %7s %9s  ms by pass:", "monsters", "median", "mean", "p95", "cpu",
                "main", "calls", "drawn", "casters", "load", "view");
    for (int p = 0; p < eng::Renderer::PassCount; ++p)
        std::printf(" %s", eng::Renderer::passName(eng::Renderer::Pass(p)));
    std::printf("\n");
    for (int count : counts) {
        for (int timed = 0; timed < 2; ++timed) {
            eng::Engine engine;
            engine.setHeadless(false);
            // As the program sets it up, input first and the renderer last.
            testsupport::addProgramServices(engine);
            engine.addSubsystem<eng::AudioSystem>(eng::AudioSystem::makeBackend(true));
            eng::RendererOptions ro;
            ro.timePasses = timed == 1;
            ro.lampsPerDraw = !allLamps;
            ro.hideHidden = !drawHidden;
            auto& renderer = engine.addSubsystem<eng::Renderer>(*window, ro);
            registerGameScenes(engine.scenes());
            PlayerSettings::shared().set(Setting::Quality, float(quality));  // stored: no probe replaces it
            engine.scenes().loadSceneNow(firstSceneName());
            for (int i = 0; i < menuFrames; ++i) {
                if (i > 0) window->swap();
                engine.runFrame(kStep);
            }
            if (levelIndex < 0) {  // once, to count the monsters of each level
                engine.scenes().loadSceneNow("GamePlay");
                levelIndex = bench::busiestLevel(engine, levelMonsters);
                std::printf("level %d, %d monsters of its own\n", levelIndex + 1, levelMonsters);
                // The press below is then a fresh start's first: its navigation mesh is the one
                // the game ships, not the one this count built; later rows copy it, as later
                // levels of a run do.
                eng::NavMesh::forgetBuilds();
            }
            if (GameManager::instance) GameManager::instance->LevelSelected = levelIndex;
            window->swap();
            glFinish();
            const auto load0 = std::chrono::steady_clock::now();
            engine.scenes().loadSceneNow("GamePlay");
            engine.runFrame(kStep);
            window->swap();
            glFinish();
            const double loadMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - load0).count();
            if (count > 0) setMonsterCount(*engine.scenes().activeScene(), engine, count);
            // The path's eye: a camera above every other, with the player camera's lens.
            eng::GameObject& eye = engine.scenes().activeScene()->create("BenchEye");
            auto& cam = eye.addComponent<eng::Camera>();
            cam.depth = 1000.0f;
            cam.fieldOfView = 64.0f;
            cam.nearClip = 0.05f;
            cam.farClip = 300.0f;
            for (int i = 0; i < 3; ++i) engine.runFrame(kStep);  // uploads meshes and textures
            const std::string prefix =
                shotDir.empty() || timed ? "" : shotDir + "/gameplay_m" + std::to_string(count) + "_f";
            Run r = runPath(engine, *window, renderer, eye, frames, timed == 1, prefix);
            r.loadMs = loadMs;
            if (!timed) {
                const std::string view = std::to_string(r.viewWidth) + "x" + std::to_string(r.viewHeight);
                std::printf("%8s %9.2f %9.2f %9.2f %9.2f %6.2f %6d %6d %7d %7.1f %9s",
                            count ? std::to_string(count).c_str() : "scene", r.medianMs, r.meanMs, r.p95Ms, r.cpuMs,
                            r.mainMs, r.drawCalls, r.drawn, r.casters, r.loadMs, view.c_str());
            } else {
                std::printf("  ");
                for (int p = 0; p < eng::Renderer::PassCount; ++p) std::printf(" %.2f", r.passMs[p]);
                std::printf("\n");
            }
            std::fflush(stdout);
            engine.scenes().unloadAll();
        }
    }
    return 0;
}
