#pragma once
// The advert stand-ins' shared machinery for one engine: the clock, the worker thread that
// delivers SDK callbacks, the fill generator, the hop back to the main thread, and the screen the
// adverts are drawn on. Plugged into the frame loop as a subsystem; advert objects keep the core
// alive, so a callback in flight never outlives what it touches.
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/scene/subsystem.h"
#include "sdk/ad_clock.h"
#include "sdk/ad_dispatcher.h"
#include "sdk/ad_fill.h"

namespace eng {
class Engine;
class MainThreadExecutor;
}  // namespace eng

namespace sdk {

class AdScreen;

struct AdRuntimeSettings {
    AdFillSettings fill;
    float interstitialSeconds = 5.0f;  // real seconds before an interstitial may be closed
    float rewardedSeconds = 10.0f;     // real seconds a rewarded advert runs before it pays out
    float appOpenSeconds = 3.0f;       // real seconds before an app-open screen may be closed
    float initializeSeconds = 1.0f;    // how long a network takes to initialise (--ad-latency wins)
    // Network B's own record of which of its placements are rewarded.
    std::set<std::string> networkBRewardedPlacements;
};

// What advert objects share. Everything here is safe from any thread unless it says otherwise.
class AdCore {
public:
    AdCore(AdRuntimeSettings settings, std::shared_ptr<AdClock> clock, eng::MainThreadExecutor* executor);
    ~AdCore();

    AdClock& clock() { return *clock_; }
    AdDispatcher& dispatcher() { return dispatcher_; }
    AdFill& fill() { return fill_; }
    const AdRuntimeSettings& settings() const { return settings_; }
    float initializeLatency() const;

    // Hands `work` to the frame loop; dropped once the runtime has gone.
    void postToMainThread(std::function<void()> work);
    // Main thread only: the screen, or nullptr once the runtime has gone.
    AdScreen* screen() const { return screen_; }

    // Network-wide state of the stand-ins.
    std::atomic<bool> networkAInitialized{false};
    std::atomic<bool> networkBInitialized{false};
    std::atomic<bool> networkBTestMode{false};
    // Network B placements whose load has filled (its cache).
    bool networkBLoaded(const std::string& placementId);
    void setNetworkBLoaded(const std::string& placementId, bool loaded);

private:
    friend class AdRuntime;
    void detach();
    AdRuntimeSettings settings_;
    std::shared_ptr<AdClock> clock_;
    AdDispatcher dispatcher_;
    AdFill fill_;
    std::mutex hopMutex_;
    std::mutex networkBMutex_;
    std::set<std::string> networkBLoaded_;
    eng::MainThreadExecutor* executor_;
    AdScreen* screen_ = nullptr;
};

// The clock defaults to the frame loop's real-time clock (FrameAdClock).
class AdRuntime : public eng::Subsystem {
public:
    AdRuntime(eng::Engine& engine, AdRuntimeSettings settings, std::shared_ptr<AdClock> clock);
    ~AdRuntime() override;
    const char* name() const override { return "ads"; }

    // The runtime of the current engine, or nullptr.
    static AdRuntime* find();
    // The runtime of the current engine, made with default settings when there is none yet.
    static AdRuntime& ensure();
    // Adds a runtime with these settings to `engine` (or returns the one already there).
    static AdRuntime& install(eng::Engine& engine, AdRuntimeSettings settings,
                              std::shared_ptr<AdClock> clock = nullptr);

    const std::shared_ptr<AdCore>& core() const { return core_; }
    AdScreen& screen() { return *screen_; }

    void beginFrame() override;
    void lateFrame() override;
    void endFrame() override;

private:
    std::shared_ptr<AdCore> core_;
    std::unique_ptr<AdScreen> screen_;
    FrameAdClock* frameClock_ = nullptr;  // the core's clock when it is the frame loop's
};

// The current runtime's core (made on first use). Main thread.
std::shared_ptr<AdCore> currentAdCore();

}  // namespace sdk
