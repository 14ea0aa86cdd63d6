/*
 * Simulates network B's initialise, load and show calls on top of the shared AdCore.
 * Initialisation has to finish before load or show gets past its first checks; load then records
 * the fill in the core, and show reads that record before handing a full-screen advert to the
 * AdScreen. Listeners are called from closures posted to the core's dispatcher, so a caller gets
 * its answer after the call and not inside it.
 */
#include "sdk/ad_network_b.h"

#include "engine/platform/log.h"
#include "sdk/ad_runtime.h"
#include "sdk/ad_screen.h"

namespace sdk::network_b {

namespace {

const char* kNetwork = "B";

// Fill decisions of network B are kept apart from network A's units of the same name.
std::string fillKey(const std::string& placementId) { return "network-b/" + placementId; }

}  // namespace

void initialize(const std::string& gameId, bool testMode, std::shared_ptr<InitializationListener> listener) {
    auto core = currentAdCore();
    core->networkBTestMode = testMode;
    if (gameId.empty()) {
        core->dispatcher().post(0.0, [listener] {
            if (listener) listener->onInitializationFailed(InitializationError::InvalidArgument, "No game id");
        });
        return;
    }
    // Weak, because the core owns the dispatcher that holds this closure; a shared pointer would
    // keep the core alive through its own queue.
    std::weak_ptr<AdCore> weak = core;
    core->dispatcher().post(core->initializeLatency(), [weak, listener] {
        // The flag goes up before the listener runs, so isInitialized() can already answer true
        // inside the callback.
        if (auto c = weak.lock()) c->networkBInitialized = true;
        if (listener) listener->onInitializationComplete();
    });
}

bool isInitialized() {
    // Uses find() so that merely asking doesn't create a runtime.
    AdRuntime* rt = AdRuntime::find();
    return rt && rt->core()->networkBInitialized;
}

void load(const std::string& placementId, std::shared_ptr<LoadListener> listener) {
    auto core = currentAdCore();
    if (!core->networkBInitialized) {
        core->dispatcher().post(0.0, [placementId, listener] {
            if (listener) listener->onAdFailedToLoad(placementId, LoadError::NotInitialized, "Not initialised");
        });
        return;
    }
    // The outcome is fixed now, with test mode as it stands at the call; only its delivery waits
    // for the latency.
    const FillDecision d = core->fill().decide(fillKey(placementId), core->networkBTestMode);
    std::weak_ptr<AdCore> weak = core;
    core->dispatcher().post(d.latency, [weak, placementId, listener, fills = d.fills] {
        // The cache is updated before the listener hears of it, and a load without fill removes
        // the placement even if an earlier one had filled.
        if (auto c = weak.lock()) c->setNetworkBLoaded(placementId, fills);
        if (!listener) return;
        if (fills)
            listener->onAdLoaded(placementId);
        else
            listener->onAdFailedToLoad(placementId, LoadError::NoFill, "No fill for " + placementId);
    });
}

void show(const std::string& placementId, std::shared_ptr<ShowListener> listener) {
    auto core = currentAdCore();
    auto fail = [&](ShowError e, std::string why) {
        eng::log("Ads: network B placement " + placementId + " not shown: " + why);
        core->dispatcher().post(0.0, [placementId, listener, e, why] {
            if (listener) listener->onShowFailure(placementId, e, why);
        });
    };
    AdScreen* screen = core->screen();
    if (!screen) return;
    if (!core->networkBInitialized) return fail(ShowError::NotInitialized, "not initialised");
    if (!core->networkBLoaded(placementId)) return fail(ShowError::NotReady, "not loaded");

    // With the default settings a listed placement counts down 10 seconds and an unlisted one 5.
    const bool rewarded = core->settings().networkBRewardedPlacements.count(placementId) != 0;
    FullScreenAdvert ad;
    ad.format = rewarded ? FullScreenFormat::Rewarded : FullScreenFormat::Interstitial;
    ad.network = kNetwork;
    ad.unitId = placementId;
    ad.seconds = rewarded ? core->settings().rewardedSeconds : core->settings().interstitialSeconds;
    std::weak_ptr<AdCore> weak = core;
    ad.onClosed = [weak, placementId, listener](bool countdownDone) {
        auto c = weak.lock();
        if (!c) return;
        const auto state = countdownDone ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
        c->dispatcher().post(0.0, [placementId, listener, state] {
            if (listener) listener->onShowComplete(placementId, state);
        });
    };
    if (!screen->present(std::move(ad))) return fail(ShowError::AlreadyShowing, "another advert is on screen");
    core->dispatcher().post(0.0, [placementId, listener] {
        if (listener) listener->onShowStart(placementId);
    });
}

}  // namespace sdk::network_b
