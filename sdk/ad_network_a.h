#pragma once
// Stand-in for ad network A's SDK: initialisation, interstitial and rewarded advert objects,
// banner views, app-open adverts, the application state notifier and the main-thread executor.
// Every event and completion callback arrives on the SDK's worker thread after the unit's load
// latency; receivers hop to the main thread (MainThreadExecutor) before touching game state.
// Create and call advert objects on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ad_event.h"
#include "sdk/ad_screen.h"

namespace sdk {
class AdCore;
}

namespace sdk::network_a {

// The network's published test units: they always fill.
inline constexpr const char* kTestInterstitialUnit = "network-a-test/interstitial";
inline constexpr const char* kTestRewardedUnit = "network-a-test/rewarded";
inline constexpr const char* kTestBannerUnit = "network-a-test/banner";
inline constexpr const char* kTestAppOpenUnit = "network-a-test/app-open";
bool isTestUnit(const std::string& unitId);

struct InitializationStatus {
    bool ready = true;
};
struct LoadRequest {};  // a request with no options
struct LoadError {
    int code = 3;  // 3: no fill
    std::string message;
};
struct Reward {
    std::string type = "reward";
    double amount = 1.0;
};
struct AdvertSize {
    int width = 320;
    int height = 50;
};
using ScreenPosition = BannerPlacement;
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };
enum class AppState { Background, Foreground };

// Starts the SDK; `onComplete` is called once, on the worker thread.
void initialize(std::function<void(const InitializationStatus&)> onComplete);
bool isInitialized();

// Runs `action` on the main thread during the next frame. Safe from any thread.
class MainThreadExecutor {
public:
    static void run(std::function<void()> action);
};

// Reports the application going to the background and returning, from the platform's events.
class AppStateNotifier {
public:
    static AdEvent<AppState>& stateChanged();
};

class InterstitialAdvert {
public:
    explicit InterstitialAdvert(std::string unitId);
    ~InterstitialAdvert();
    const std::string& unitId() const;
    void load(const LoadRequest& request);
    // Shows the advert if it has loaded and has not been shown; otherwise logs and does nothing.
    void show();
    bool isLoaded() const;

    AdEvent<>& loaded();
    AdEvent<LoadError>& failedToLoad();
    AdEvent<>& closed();

    struct State;

private:
    std::shared_ptr<State> s_;
};

class RewardedAdvert {
public:
    explicit RewardedAdvert(std::string unitId);
    ~RewardedAdvert();
    const std::string& unitId() const;
    void load(const LoadRequest& request);
    void show();
    bool isLoaded() const;

    AdEvent<>& loaded();
    AdEvent<LoadError>& failedToLoad();
    AdEvent<Reward>& userEarnedReward();  // when the countdown ends, before the advert closes
    AdEvent<>& closed();

    struct State;

private:
    std::shared_ptr<State> s_;
};

class BannerView {
public:
    BannerView(std::string unitId, AdvertSize size, ScreenPosition position, bool bigBanner = false);
    ~BannerView();
    void load(const LoadRequest& request);
    void show();
    void hide();
    bool isLoaded() const;
    bool isShown() const;
    const BannerSlot& slot() const;

    AdEvent<>& loaded();
    AdEvent<LoadError>& failedToLoad();

    struct State;

private:
    std::shared_ptr<State> s_;
};

class AppOpenAdvert {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAdvert>, std::optional<LoadError>)>;
    // Loads an app-open advert; `done` gets the advert or the error, on the worker thread.
    static void load(const std::string& unitId, ScreenOrientation orientation, const LoadRequest& request,
                     LoadCallback done);

    ~AppOpenAdvert();
    const std::string& unitId() const;
    ScreenOrientation orientation() const;
    // Puts the advert on screen; a second show, or one while another advert covers the screen,
    // fails to present.
    void show();

    AdEvent<>& presented();
    AdEvent<LoadError>& failedToPresent();
    AdEvent<>& dismissed();

    struct State;
    explicit AppOpenAdvert(std::shared_ptr<State> s);

private:
    std::shared_ptr<State> s_;
};

}  // namespace sdk::network_a
