#pragma once
// A headless engine with the UI system, the silent audio recorder and the advert stand-ins on a
// manual clock; a live scene holds a full-window game button and a music channel, so tests can
// see what an advert covers.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_system.h"
#include "sdk/ad_clock.h"
#include "sdk/ad_runtime.h"
#include "sdk/ad_screen.h"
#include "tests/support/scene_driver.h"

namespace sdktest {

class Counter : public eng::Component {
    ENG_COMPONENT(Counter)
public:
    int hits = 0;
    void Hit() { ++hits; }

protected:
    void bindOperations() override { bind("Hit", &Counter::Hit); }
};

class SdkWorld {
public:
    explicit SdkWorld(sdk::AdRuntimeSettings settings = defaults()) {
        eng::Log::clear();
        eng::Screen::setSize(1280, 720);
        eng::AudioSystem::addHeadless(engine);
        ui = &engine.addSubsystem<eng::UiSystem>();
        runtime = &sdk::AdRuntime::install(engine, std::move(settings), clock);
        engine.scenes().registerScene("Game", [this](eng::SceneRecipe& r) {
            r.step("build", [this](eng::Scene& s) {
                eng::GameObject& canvas = s.create("GameCanvas");
                canvas.addComponent<eng::Canvas>();
                eng::GameObject& btn = s.create("PlayBtn", &canvas);
                btn.addComponent<eng::RectTransform>().stretch();
                btn.addComponent<eng::Image>();
                counter = &btn.addComponent<Counter>();
                btn.addComponent<eng::Button>().setBinding(*counter, "Hit");
                music = &s.create("Music").addComponent<eng::AudioSource>();
            });
        });
        engine.scenes().loadSceneNow("Game");
        engine.runFrame(kStep);
    }
    ~SdkWorld() { engine.scenes().unloadAll(); }

    static sdk::AdRuntimeSettings defaults() {
        sdk::AdRuntimeSettings s;
        s.fill.defaultRate = 1.0;
        s.fill.defaultLatency = 1.0;
        return s;
    }
    static constexpr float kStep = 1.0f / 60.0f;

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kStep);
    }
    void realSeconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Lets `seconds` pass on the SDK clock, delivers what fell due and runs two frames.
    void pass(double seconds) {
        clock->advance(seconds);
        for (int i = 0; i < 3; ++i) {
            runtime->core()->dispatcher().waitIdle();
            frames(1);
        }
    }
    eng::CommandResult press(const std::string& binding) {
        testsupport::SceneDriver drive(engine);
        return drive.press(binding);
    }
    // Taps the middle of the window, where the game's button lies.
    void tapMiddle() {
        testsupport::SceneDriver drive(engine);
        eng::UiAutomation::tapAt(*ui, {640.0f, 360.0f}, drive);
    }
    sdk::AdScreen& screen() { return runtime->screen(); }
    sdk::AdCore& core() { return *runtime->core(); }

    eng::Engine engine;
    eng::UiSystem* ui = nullptr;
    std::shared_ptr<sdk::ManualAdClock> clock = std::make_shared<sdk::ManualAdClock>();
    sdk::AdRuntime* runtime = nullptr;
    Counter* counter = nullptr;
    eng::AudioSource* music = nullptr;
};

}  // namespace sdktest
