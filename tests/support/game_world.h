#pragma once
// A small world for the game's component tests: a fresh engine with the silent audio recorder,
// an empty preference store, a clean log and fresh shared records; scenes are built from
// lambdas and frames are run at a fixed 60 Hz step by the test driver (`drive`), which also runs
// script commands and presses buttons as a script does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/clip_catalogue.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/scene/engine.h"
#include "game/core/audio_clips_source.h"
#include "game/core/ga.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "sdk/analytics_sdk.h"
#include "tests/support/scene_driver.h"

class GameWorld {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    GameWorld() {
        eng::PrefsStore::instance().deleteAll();
        eng::Log::clear();
        sdk::AnalyticsSdk::instance().reset();
        GameData::shared() = GameData::shipped();
        GA::shared() = GA::shipped();
        audio = &eng::AudioSystem::addHeadless(engine);
    }
    ~GameWorld() { engine.scenes().unloadAll(); }

    // Registers `name` with a one-step builder.
    void scene(const std::string& name, std::function<void(eng::Scene&)> build) {
        engine.scenes().registerScene(name, [build](eng::SceneRecipe& r) { r.step("build", build); });
    }
    void load(const std::string& name) { engine.scenes().loadSceneNow(name); }
    void frames(int n) { drive.frames(n); }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    std::string sceneName() { return engine.scenes().activeSceneName(); }
    // Whether the object at `path` is there and active in the hierarchy.
    bool active(const std::string& path) {
        eng::GameObject* go = engine.findPath(path);
        return go && go->activeInHierarchy();
    }
    int countLog(const std::string& fragment) const {
        int n = 0;
        for (auto& l : eng::Log::lines())
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }
    eng::HeadlessAudioBackend& recorder() { return *audio->recorder(); }

    // The shipped clip catalogue on a persistent object, as the first scene keeps it.
    void addClipCatalogue() {
        auto& keeper = engine.scenes().persistentScene().create("Catalogue");
        fillClipCatalogue(keeper.addComponent<AudioClipsSource>());
    }
    // Effects played so far (loops left out), by catalogue name.
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const auto& r : recorder().requests())
            if (!r.loop) out.push_back(r.clip);
        return out;
    }
    int effectCount(const std::string& clip) {
        int n = 0;
        for (const auto& e : effects()) n += e == clip;
        return n;
    }

    eng::Engine engine;
    eng::AudioSystem* audio = nullptr;
    testsupport::SceneDriver drive{engine, kStep};
};
