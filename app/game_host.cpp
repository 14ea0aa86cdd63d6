#include "app/game_host.h"

#include <SDL.h>

#include "app/command_line.h"
#include "content/game_scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/controls/player_controls.h"
#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/log.h"
#include "engine/platform/open_url.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot_command.h"
#include "engine/scene/engine.h"
#include "engine/time/random.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_settings.h"
#include "game/level/layout_check.h"
#include "game/monetization/ad_settings.h"

namespace app {
namespace {

void applyGameSettings(const Options& o) {
    GameSettings& gs = GameSettings::current();
    if (const eng::DataPaths* paths = eng::DataPaths::current()) {
        std::string error;
        if (!gs.applyFile(paths->directory() + "/settings.json", error)) eng::log("Settings: " + error);
    }
    if (o.rateUrl) gs.rateUsUrl = *o.rateUrl;
    if (o.privacyUrl) gs.privacyPolicyUrl = *o.privacyUrl;
    // A run without a window has nobody to show a browser to: say what would have opened.
    if (o.headless)
        eng::setUrlLauncher([](const std::string& url) {
            eng::log("OpenUrl: headless run, not starting a browser for " + url);
            return true;
        });
}

void applySafeArea(const Options& o) {
    if (o.safeArea) eng::SafeArea::setInsets({(*o.safeArea)[0], (*o.safeArea)[1], (*o.safeArea)[2], (*o.safeArea)[3]});
}

void applyAdSettings(const Options& o) {
    auto& ads = AdMediation::adSettings();
    if (!o.adsConfigUrl.empty()) ads.configUrl = o.adsConfigUrl;
    ads.seed = eng::Random::derivedSeed("adverts");
    if (o.adFill) ads.fillOverride = *o.adFill;
    if (o.adLatency) ads.latencyOverride = *o.adLatency;
    // A fixed step replays exactly only if the configuration lands in the same frame every time.
    ads.waitForConfiguration = o.fixedStepHz > 0;
}

}  // namespace

GameHost::GameHost(eng::Engine& engine, const Options& options, eng::Window* window)
    : engine_(engine), options_(options), window_(window) {
    // In frame order: input first, the renderer last.
    engine_.addSubsystem<eng::InputSystem>();
    auto& ui = engine_.addSubsystem<eng::UiSystem>();
    // Every shown text that does not fit where it is drawn, for tests and the explorer.
    engine_.automation().registerDumpMember("layoutFaults", [&ui] { return level::layoutFaults(ui); });
    engine_.addSubsystem<eng::PhysicsWorld>();
    engine_.addSubsystem<eng::NavigationSystem>();
    eng::installPlayerControls(engine_);  // the UI's pointer route, look, goto and aim
    engine_.addSubsystem<eng::AudioSystem>(eng::AudioSystem::programBackend(options.headless));
    if (window_)
        engine_.addSubsystem<eng::Renderer>(*window_);
    else
        eng::registerScreenshotCommand(engine_.automation());  // fails with a clear message headless
}

GameHost::~GameHost() = default;

void GameHost::start() {
    // One seed for every random draw of the run (the advert stand-ins take theirs from it below).
    eng::Random::seed(options_.seed.value_or(1));
    applyGameSettings(options_);
    applyAdSettings(options_);
    applySafeArea(options_);
    registerGameScenes(engine_.scenes());
    engine_.scenes().loadSceneNow(firstSceneName());
}

void GameHost::handleEvent(const SDL_Event& event) {
    if (auto* input = engine_.subsystem<eng::InputSystem>()) input->handleEvent(event);
}

}  // namespace app
