/*
 * Turns load and show calls into simulated advert behaviour. A load draws its outcome from AdFill
 * at once and posts the answer to the core's AdDispatcher, so the load's events or callback run on
 * the worker thread after the drawn latency. A show runs on the main thread and hands the screen a
 * description of the advert, whose callbacks post further events to the same worker. Handlers that
 * touch game state therefore have to hop back through MainThreadExecutor. Interstitial and
 * rewarded adverts must have filled before show() does anything, and each can be shown once.
 */
#include "sdk/ad_network_a.h"

#include <atomic>

#include "engine/platform/app_events.h"
#include "engine/platform/log.h"
#include "sdk/ad_runtime.h"

namespace sdk::network_a {

namespace {

const char* kNetwork = "A";

LoadError noFill(const std::string& unitId) { return {3, "No fill for " + unitId}; }

// The platform's background and foreground news, relayed on the worker thread as the SDK's own.
void watchAppState() {
    // Both initialize() and stateChanged() come through here, and a second listener would raise
    // each change twice. The listener looks the runtime up on every call instead of capturing it,
    // so news that comes when there is no runtime is dropped.
    static bool watching = false;
    if (watching) return;
    watching = true;
    eng::AppEvents::addListener([](bool background) {
        AdRuntime* rt = AdRuntime::find();
        if (!rt) return;
        const AppState state = background ? AppState::Background : AppState::Foreground;
        // Posted with no delay so that handlers run on the worker, like the load events. Two
        // changes posted at the same clock time keep their order, because the dispatcher breaks
        // ties by sequence number.
        rt->core()->dispatcher().post(0.0, [state] { AppStateNotifier::stateChanged().raise(state); });
    });
}

}  // namespace

// The result goes to AdFill::decide as alwaysFill: these units fill whatever number is drawn,
// unless a rate override is set.
bool isTestUnit(const std::string& unitId) {
    return unitId == kTestInterstitialUnit || unitId == kTestRewardedUnit || unitId == kTestBannerUnit ||
           unitId == kTestAppOpenUnit;
}

void initialize(std::function<void(const InitializationStatus&)> onComplete) {
    auto core = currentAdCore();
    watchAppState();
    // Held weakly so that a queued answer does not keep the core alive. onComplete runs even if
    // the core has gone by then.
    std::weak_ptr<AdCore> weak = core;
    core->dispatcher().post(core->initializeLatency(), [weak, onComplete = std::move(onComplete)] {
        // Set before onComplete is called, so completion code already finds the flag set.
        if (auto c = weak.lock()) c->networkAInitialized = true;
        if (onComplete) onComplete(InitializationStatus{});
    });
}

bool isInitialized() {
    // False when there is no runtime, as well as before the initialize latency has passed.
    AdRuntime* rt = AdRuntime::find();
    return rt && rt->core()->networkAInitialized;
}

void MainThreadExecutor::run(std::function<void()> action) {
    // The SDK's hop goes through the runtime so that it is safe while the engine shuts down.
    if (AdRuntime* rt = AdRuntime::find()) rt->core()->postToMainThread(std::move(action));
}

AdEvent<AppState>& AppStateNotifier::stateChanged() {
    static AdEvent<AppState> event;
    // Subscribing is enough to start the relay, even if initialize() is never called. The relay
    // itself calls this function on the worker, where the repeated call returns at once.
    watchAppState();
    return event;
}

// ---- full-screen adverts -------------------------------------------------------------------

namespace {

// What interstitial and rewarded adverts share: a load that fills or not after a latency, and a
// single showing.
struct FullScreenState {
    std::shared_ptr<AdCore> core;
    std::string unitId;
    // Atomic because the worker writes it when the answer comes while show() and isLoaded() read
    // it from the caller's thread. Showing does not clear it, so isLoaded() stays true afterwards
    // and `shown` is what prevents a second showing.
    std::atomic<bool> loaded{false};
    std::atomic<bool> loading{false};
    bool shown = false;  // main thread
    AdEvent<> loadedEvent;
    AdEvent<LoadError> failedEvent;
    AdEvent<> closedEvent;
};

template <class S>
void startLoad(const std::shared_ptr<S>& s) {
    // Drawn when the load is requested, not when it is answered, so outcomes follow the order of
    // the load calls whatever their latencies. For an ordinary unit with rate 0.8, latency 1.5 and
    // no overrides, a draw of 0.75 fills and a draw of 0.8 does not; either answer arrives 1.5
    // clock seconds later.
    const FillDecision d = s->core->fill().decide(s->unitId, isTestUnit(s->unitId));
    s->loading = true;
    std::weak_ptr<S> weak = s;
    s->core->dispatcher().post(d.latency, [weak, fills = d.fills] {
        auto st = weak.lock();
        if (!st) return;  // the advert object was dropped before its answer came
        st->loading = false;
        // Stored before the event is raised, so a handler that asks isLoaded() gets the new
        // answer. A repeated load that does not fill sets it back to false.
        st->loaded = fills;
        if (fills)
            st->loadedEvent.raise();
        else
            st->failedEvent.raise(noFill(st->unitId));
    });
}

// Moves an event from the main thread to the worker, so a handler never runs inside the show() or
// screen callback that caused it.
template <class S>
void raiseLater(const std::shared_ptr<S>& s, std::function<void(S&)> fn) {
    // Holds the state until delivered: a shown advert's events still arrive if it is dropped.
    s->core->dispatcher().post(0.0, [s, fn = std::move(fn)] { fn(*s); });
}

}  // namespace

struct InterstitialAdvert::State : FullScreenState {};

InterstitialAdvert::InterstitialAdvert(std::string unitId) : s_(std::make_shared<State>()) {
    // The advert stays with the core that is current at construction; later loads and shows do not
    // look it up again.
    s_->core = currentAdCore();
    s_->unitId = std::move(unitId);
}
InterstitialAdvert::~InterstitialAdvert() = default;
const std::string& InterstitialAdvert::unitId() const { return s_->unitId; }
void InterstitialAdvert::load(const LoadRequest&) { startLoad(s_); }
bool InterstitialAdvert::isLoaded() const { return s_->loaded; }
AdEvent<>& InterstitialAdvert::loaded() { return s_->loadedEvent; }
AdEvent<LoadError>& InterstitialAdvert::failedToLoad() { return s_->failedEvent; }
AdEvent<>& InterstitialAdvert::closed() { return s_->closedEvent; }

void InterstitialAdvert::show() {
    AdScreen* screen = s_->core->screen();
    if (!screen) return;
    if (!s_->loaded || s_->shown) {
        eng::log("Ads: interstitial " + s_->unitId + " is not ready to show");
        return;
    }
    FullScreenAdvert ad;
    ad.format = FullScreenFormat::Interstitial;
    ad.network = kNetwork;
    ad.unitId = s_->unitId;
    ad.seconds = s_->core->settings().interstitialSeconds;
    // The callback captures the state, not `this`, because the InterstitialAdvert may be destroyed
    // while its advert is still on screen.
    std::shared_ptr<State> s = s_;
    ad.onClosed = [s](bool) { raiseLater<State>(s, [](State& st) { st.closedEvent.raise(); }); };
    // Marked as shown only when the screen accepts it, so an advert refused because another is up
    // can be tried again without a new load.
    if (screen->present(std::move(ad)))
        s_->shown = true;
    else
        eng::log("Ads: interstitial " + s_->unitId + " not shown: another advert is on screen");
}

struct RewardedAdvert::State : FullScreenState {
    AdEvent<Reward> rewardEvent;
};

RewardedAdvert::RewardedAdvert(std::string unitId) : s_(std::make_shared<State>()) {
    s_->core = currentAdCore();
    s_->unitId = std::move(unitId);
}
RewardedAdvert::~RewardedAdvert() = default;
const std::string& RewardedAdvert::unitId() const { return s_->unitId; }
void RewardedAdvert::load(const LoadRequest&) { startLoad(s_); }
bool RewardedAdvert::isLoaded() const { return s_->loaded; }
AdEvent<>& RewardedAdvert::loaded() { return s_->loadedEvent; }
AdEvent<LoadError>& RewardedAdvert::failedToLoad() { return s_->failedEvent; }
AdEvent<Reward>& RewardedAdvert::userEarnedReward() { return s_->rewardEvent; }
AdEvent<>& RewardedAdvert::closed() { return s_->closedEvent; }

void RewardedAdvert::show() {
    AdScreen* screen = s_->core->screen();
    if (!screen) return;
    if (!s_->loaded || s_->shown) {
        eng::log("Ads: rewarded advert " + s_->unitId + " is not ready to show");
        return;
    }
    FullScreenAdvert ad;
    ad.format = FullScreenFormat::Rewarded;
    ad.network = kNetwork;
    ad.unitId = s_->unitId;
    ad.seconds = s_->core->settings().rewardedSeconds;
    std::shared_ptr<State> s = s_;
    // The reward hangs on the countdown's end and not on closing. The closed event ignores its
    // bool argument and is raised with or without a reward, so it must not be taken as proof of
    // one. When the countdown ends before the close, the reward is queued first.
    ad.onCountdownEnd = [s] { raiseLater<State>(s, [](State& st) { st.rewardEvent.raise(Reward{}); }); };
    ad.onClosed = [s](bool) { raiseLater<State>(s, [](State& st) { st.closedEvent.raise(); }); };
    if (screen->present(std::move(ad)))
        s_->shown = true;
    else
        eng::log("Ads: rewarded advert " + s_->unitId + " not shown: another advert is on screen");
}

// ---- banners -------------------------------------------------------------------------------

struct BannerView::State {
    std::shared_ptr<AdCore> core;
    // Shared with the screen through addBanner(), so show(), hide() and a finished load act just
    // by changing its flags.
    std::shared_ptr<BannerSlot> slot = std::make_shared<BannerSlot>();
    AdEvent<> loadedEvent;
    AdEvent<LoadError> failedEvent;
};

BannerView::BannerView(std::string unitId, AdvertSize size, ScreenPosition position, bool bigBanner)
    : s_(std::make_shared<State>()) {
    s_->core = currentAdCore();
    auto& slot = *s_->slot;
    slot.network = kNetwork;
    slot.unitId = std::move(unitId);
    slot.big = bigBanner;
    slot.width = size.width;
    slot.height = size.height;
    slot.placement = position;
    slot.shown = true;  // a new view shows itself once loaded, unless hidden
    // With no screen the banner is not registered, but load() still answers and raises its events.
    if (AdScreen* screen = s_->core->screen()) screen->addBanner(s_->slot);
}

BannerView::~BannerView() = default;

void BannerView::load(const LoadRequest&) {
    const std::string unit = s_->slot->unitId;
    const FillDecision d = s_->core->fill().decide(unit, isTestUnit(unit));
    std::weak_ptr<State> weak = s_;
    s_->core->dispatcher().post(d.latency, [weak, fills = d.fills] {
        auto st = weak.lock();
        if (!st) return;
        // Only `loaded` changes here. A hide() called before the answer arrives therefore still
        // holds once the banner has loaded.
        st->slot->loaded = fills;
        if (fills)
            st->loadedEvent.raise();
        else
            st->failedEvent.raise(noFill(st->slot->unitId));
    });
}

void BannerView::show() { s_->slot->shown = true; }
void BannerView::hide() { s_->slot->shown = false; }
bool BannerView::isLoaded() const { return s_->slot->loaded; }
bool BannerView::isShown() const { return s_->slot->shown; }
const BannerSlot& BannerView::slot() const { return *s_->slot; }
AdEvent<>& BannerView::loaded() { return s_->loadedEvent; }
AdEvent<LoadError>& BannerView::failedToLoad() { return s_->failedEvent; }

// ---- app-open ------------------------------------------------------------------------------

struct AppOpenAdvert::State {
    std::shared_ptr<AdCore> core;
    std::string unitId;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool shown = false;  // main thread
    AdEvent<> presentedEvent;
    AdEvent<LoadError> failedEvent;
    AdEvent<> dismissedEvent;
};

// The advert object is created only when the request fills, so show() needs no loaded check.
// `done` gets either an advert and no error, or null and the error, on the worker thread.
void AppOpenAdvert::load(const std::string& unitId, ScreenOrientation orientation, const LoadRequest&,
                         LoadCallback done) {
    auto core = currentAdCore();
    const FillDecision d = core->fill().decide(unitId, isTestUnit(unitId));
    auto st = std::make_shared<State>();
    st->core = core;
    st->unitId = unitId;
    st->orientation = orientation;
    std::weak_ptr<AdCore> weakCore = core;
    // mutable lets the body move `st` into the new advert. The failure branch still reads `st`,
    // which is untouched on that path.
    core->dispatcher().post(d.latency, [weakCore, st, fills = d.fills, done = std::move(done)]() mutable {
        if (!weakCore.lock() || !done) return;
        if (fills)
            done(std::make_shared<AppOpenAdvert>(std::move(st)), std::nullopt);
        else
            done(nullptr, noFill(st->unitId));
    });
}

AppOpenAdvert::AppOpenAdvert(std::shared_ptr<State> s) : s_(std::move(s)) {}
AppOpenAdvert::~AppOpenAdvert() = default;
const std::string& AppOpenAdvert::unitId() const { return s_->unitId; }
ScreenOrientation AppOpenAdvert::orientation() const { return s_->orientation; }
AdEvent<>& AppOpenAdvert::presented() { return s_->presentedEvent; }
AdEvent<LoadError>& AppOpenAdvert::failedToPresent() { return s_->failedEvent; }
AdEvent<>& AppOpenAdvert::dismissed() { return s_->dismissedEvent; }

void AppOpenAdvert::show() {
    AdScreen* screen = s_->core->screen();
    if (!screen) return;
    std::shared_ptr<State> s = s_;
    // Unlike the other full-screen formats, which log a refusal, this one reports it through
    // failedToPresent(): code 1 for a repeated showing, code 2 when the screen is taken. After
    // code 2 `shown` is still false, so the same advert can be tried again.
    if (s_->shown) {
        raiseLater<State>(s, [](State& st) { st.failedEvent.raise({1, "The app-open advert was already shown"}); });
        return;
    }
    FullScreenAdvert ad;
    ad.format = FullScreenFormat::AppOpen;
    ad.network = kNetwork;
    ad.unitId = s_->unitId;
    ad.seconds = s_->core->settings().appOpenSeconds;
    ad.onClosed = [s](bool) { raiseLater<State>(s, [](State& st) { st.dismissedEvent.raise(); }); };
    if (!screen->present(std::move(ad))) {
        raiseLater<State>(s, [](State& st) { st.failedEvent.raise({2, "Another advert is on screen"}); });
        return;
    }
    s_->shown = true;
    // Posted once the screen has accepted the advert; a close that comes after show() returns is
    // queued behind it, so presented() is raised before dismissed().
    raiseLater<State>(s, [](State& st) { st.presentedEvent.raise(); });
}

}  // namespace sdk::network_a
