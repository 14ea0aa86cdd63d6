#pragma once
// A first scene with the game manager and the mediation manager on the advert stand-ins, whose
// fills are scripted per unit and whose clock only moves when the test says so. Nothing fills
// unless a test says it does.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/scene/engine.h"
#include "game/core/game_manager.h"
#include "game/monetization/ad_settings.h"
#include "game/monetization/advert_kit.h"
#include "game/monetization/monetization_data.h"
#include "game/monetization/monetization_manager.h"
#include "sdk/ad_clock.h"
#include "sdk/ad_runtime.h"
#include "sdk/ad_screen.h"
#include "sdk/ad_screen_view.h"
#include "tests/support/game_world.h"

class AdsWorld : public GameWorld {
public:
    using Manager = AdMediation::MonetizationManager;

    AdsWorld() {
        MonetizationData::shared() = MonetizationData::shipped();
        sdk::AdRuntimeSettings rs = AdMediation::runtimeSettingsFrom(settings);
        rs.fill = {};
        rs.fill.defaultRate = 0.0;
        rs.fill.defaultLatency = 1.0;
        rs.initializeSeconds = 1.0f;
        runtime = &sdk::AdRuntime::install(engine, rs, clock);
        mainThread = std::this_thread::get_id();
        GameManager::rewardReceiver = [this] {
            ++rewards;
            rewardOnMainThread = std::this_thread::get_id() == mainThread;
        };
        scene("Boot", [this](eng::Scene& s) {
            auto& gm = s.create("GameManager").addComponent<GameManager>();
            gm.Gdata = &GameData::shared();
            gm.MData = &MonetizationData::shared();
            auto& m = s.create("MonetizationManager").addComponent<Manager>();
            AdMediation::applyAdSettings(m, settings);
            configure(m);
        });
    }
    ~AdsWorld() { GameManager::rewardReceiver = nullptr; }

    // Loads the first scene and runs its first frame: the manager starts and the networks begin
    // to initialise (they take one second on the SDK clock).
    void boot() {
        load("Boot");
        frames(1);
    }
    void bootAndInitialise() {
        boot();
        pass(1.0);
    }
    // Lets `seconds` pass on the SDK clock, delivers what fell due and runs frames until the
    // callbacks (and what they start) have reached the main thread.
    void pass(double seconds) {
        clock->advance(seconds);
        settle();
    }
    void settle() {
        for (int i = 0; i < 4; ++i) {
            runtime->core()->dispatcher().waitIdle();
            frames(1);
        }
    }
    void fill(const std::string& unit, double rate, double latency = 1.0) {
        runtime->core()->fill().setUnit(unit, rate, latency);
    }
    void fillNetworkB(const std::string& placement, double rate, double latency = 1.0) {
        fill("network-b/" + placement, rate, latency);
    }
    int loads(const std::string& unit) { return runtime->core()->fill().requests(unit); }
    int networkBLoads(const std::string& placement) { return loads("network-b/" + placement); }

    // The advert on screen, closed by its close button's operation.
    bool closeAdvert() {
        auto* advert = engine.findObjectOfType<sdk::Advert>(true);
        if (!advert) return false;
        const bool wasShowing = screen().fullScreenShowing();
        advert->callOperation("Close");
        return wasShowing && !screen().fullScreenShowing();
    }
    // Runs frames of real time (the advert countdowns run on it).
    void realSeconds(double s) { seconds(s); }

    Manager& m() { return *Manager::instance; }
    MonetizationData& data() { return MonetizationData::shared(); }
    sdk::AdScreen& screen() { return runtime->screen(); }
    const AdMediation::AdUnitIds& units() const { return settings.units; }
    // The tier whose banner is on screen, or -1.
    int bannerTier() {
        for (int n = 0; n < 6; ++n)
            if (m().tier(n) && m().tier(n)->bannerOnScreen()) return n;
        return -1;
    }
    int bigBannerTier() {
        for (int n = 0; n < 6; ++n)
            if (m().tier(n) && m().tier(n)->bigBannerOnScreen()) return n;
        return -1;
    }
    int visibleBannerCount() { return static_cast<int>(screen().visibleBanners().size()); }

    // Hook for a test to adjust the manager before it starts.
    std::function<void(Manager&)> configure = [](Manager&) {};

    AdMediation::AdSettings settings;
    std::shared_ptr<sdk::ManualAdClock> clock = std::make_shared<sdk::ManualAdClock>();
    sdk::AdRuntime* runtime = nullptr;
    int rewards = 0;
    bool rewardOnMainThread = false;
    std::thread::id mainThread;
};
