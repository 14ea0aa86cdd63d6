// Game logic, physics and navigation a frame in the real GamePlay scene of the busiest level (the
// one with the most monsters), headless: no window and no drawing, so what is timed is the frame
// loop itself: the game's components, the physics steps, the navigation agents, the UI layout and
// the silent audio. The level is entered as a player enters it (the story intro skipped, the
// objective confirmed), then the player walks the level with its monsters about. Prints the
// figures as a share of the 16.7 ms frame budget beside the target; nothing is asserted.
//
//   bench_gameplay_logic_bench [--frames N] [--mode 0|1] [--level INDEX]   (default: normal mode)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/busiest_level.h"
#include "content/game_scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/render/screenshot_command.h"
#include "engine/scene/engine.h"
#include "engine/time/random.h"
#include "game/core/game_manager.h"
#include "game/monetization/ad_settings.h"
#include "tests/support/program_services.h"
#include "tests/support/scene_driver.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kTargetShare = 3.0;  // per cent of the budget

// Runs the frames the automation commands ask for, timing each one while `measuring`.
class TimingHost : public testsupport::SceneDriver {
public:
    explicit TimingHost(eng::Engine& e) : SceneDriver(e, kStep) {}
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds) override {
        for (double t = 0; t < timeoutSeconds; t += kStep) {
            if (done() || full()) return done();
            step();
        }
        return done();
    }
    void runFrames(int count) override {
        for (int i = 0; i < count && !full(); ++i) step();
    }

    bool measuring = false;
    size_t wanted = 0;
    std::vector<double> frameMs;
    int pausedFrames = 0;  // frames not counted: the game was paused (a panel was up)
    bool full() const { return measuring && frameMs.size() >= wanted; }

private:
    void step() {
        const auto t0 = std::chrono::steady_clock::now();
        engine().runFrame(kStep);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!measuring) return;
        // A paused game (a failed or complete panel) does almost nothing: not a frame of play.
        if (engine().time().timeScale < 0.5f)
            ++pausedFrames;
        else
            frameMs.push_back(ms);
    }
};

// Presses a button as soon as it can be pressed (within `seconds` of game time).
bool pressWhenShown(TimingHost& host, const std::string& binding, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
        if (host.press(binding).ok) return true;
        host.runFrames(6);
    }
    return false;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1800, mode = 0, levelIndex = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(60, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--mode")) mode = std::atoi(argv[i + 1]) != 0;
        if (!std::strcmp(argv[i], "--level"))
            levelIndex = std::clamp(std::atoi(argv[i + 1]), 0, level::kLevelCount - 1);
    }
    eng::Log::setEchoToStderr(false);
    eng::Random::seed(1);
    AdMediation::adSettings().fillOverride = 0.0;  // no advert covers the level
    eng::Engine engine;
    // As the program sets itself up headless, in frame order.
    testsupport::addProgramServices(engine);
    engine.addSubsystem<eng::AudioSystem>(eng::AudioSystem::makeBackend(true));
    eng::registerScreenshotCommand(engine.automation());
    registerGameScenes(engine.scenes());
    engine.scenes().loadSceneNow(firstSceneName());
    engine.runFrame(kStep);
    if (!GameManager::instance) {
        std::fprintf(stderr, "the first scene has no GameManager\n");
        return 1;
    }
    GameManager::instance->ModeSelected = mode;
    int monsters = 0;
    if (levelIndex < 0) {
        engine.scenes().loadSceneNow("GamePlay");  // once to count the monsters of each level
        levelIndex = bench::busiestLevel(engine, monsters);
    }
    GameManager::instance->LevelSelected = levelIndex;
    engine.scenes().loadSceneNow("GamePlay");

    TimingHost host(engine);
    pressWhenShown(host, "SatrtVideoHandler.Skip", 20);
    if (!pressWhenShown(host, "ObjectiveHandler.ObjectPannelOKBtnClick", 30)) {
        std::fprintf(stderr, "the objective panel's OK button never showed\n");
        return 1;
    }
    host.runUntil([&] { return engine.find("Player") && engine.find("Player")->activeInHierarchy(); }, 30);
    host.runFrames(60);  // settle: the first frames of play build caches

    host.measuring = true;
    host.wanted = static_cast<size_t>(frames);
    // The player goes indoors and walks from room to room, the monsters patrolling the yards round
    // the house (and chasing while the player is in sight).
    const char* route[] = {"Furniture/Bed", "Furniture/Fridge", "Furniture/Drawers", "Furniture/CupBoard"};
    for (int lap = 0; !host.full() && lap < 20; ++lap)
        for (const char* target : route) {
            if (host.full()) break;
            host.run(std::vector<std::string>{"goto", target, "30"});
        }
    host.runFrames(frames);  // a level that is over early still gets its frames counted

    std::vector<double>& ms = host.frameMs;
    double mean = 0;
    for (double m : ms) mean += m;
    mean = ms.empty() ? 0 : mean / ms.size();
    const double median = percentile(ms, 0.5), p95 = percentile(ms, 0.95);
    std::printf(
        "gameplay logic, physics and navigation a frame, headless: level %d (%s mode, %d monsters), %zu frames"
        " of play%s\n",
        levelIndex + 1, mode ? "hard" : "normal", std::max(monsters, 0), ms.size(),
        host.pausedFrames ? " (paused frames left out)" : "");
    std::printf("  mean %.3f ms, median %.3f ms, 95th percentile %.3f ms\n", mean, median, p95);
    std::printf(
        "  share of the %.1f ms frame budget: %.2f%% (mean), %.2f%% (95th percentile); target: at most %.0f%%\n",
        kBudgetMs, 100.0 * mean / kBudgetMs, 100.0 * p95 / kBudgetMs, kTargetShare);
    // Headless, a frame of 1/60 s of game time costs only the mean above.
    std::printf(
        "  headless speed: %.0fx real time (game seconds a wall-clock second, from the mean); target: at "
        "least 1000x\n",
        mean > 0 ? kBudgetMs / mean : 0.0);
    return 0;
}
