/*
 * Connects the manager to network B, whose calls are addressed by placement id instead of by
 * advert object. The constructor starts initialisation and passes a shared relay as listener;
 * loads and shows pass the same relay. Each SDK callback goes through the relay to the main thread
 * and then to the adapter method of the same name, which compares the placement id to update a
 * ready flag or pay a reward. The relay can outlive the adapter, so the destructor detaches it.
 */
#include "game/monetization/network_b_monetization.h"

#include <functional>

#include "game/core/game_manager.h"
#include "game/monetization/monetization_manager.h"
#include "sdk/ad_runtime.h"

using namespace sdk::network_b;

// Receives the SDK's callbacks on its worker thread and replays them on the main thread to the
// adapter, as long as the adapter lives.
class NetworkBMonetization::Relay : public InitializationListener,
                                    public LoadListener,
                                    public ShowListener,
                                    public std::enable_shared_from_this<Relay> {
public:
    // Stores only the address of the adapter, which is still being constructed at this point. The
    // core is remembered weakly, so the relay does not keep it alive.
    explicit Relay(NetworkBMonetization& target) : target_(&target), core_(sdk::currentAdCore()) {}
    void detach() { target_ = nullptr; }  // main thread

    void onInitializationComplete() override {
        replay([](NetworkBMonetization& t) { t.onInitializationComplete(); });
    }
    void onInitializationFailed(InitializationError error, const std::string& message) override {
        // Captured by value because the message is received by reference and the replay may run
        // after this callback has returned.
        replay([=](NetworkBMonetization& t) { t.onInitializationFailed(error, message); });
    }
    void onAdLoaded(const std::string& placementId) override {
        replay([=](NetworkBMonetization& t) { t.onAdLoaded(placementId); });
    }
    void onAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) override {
        replay([=](NetworkBMonetization& t) { t.onAdFailedToLoad(placementId, error, message); });
    }
    void onShowFailure(const std::string& placementId, ShowError error, const std::string& message) override {
        replay([=](NetworkBMonetization& t) { t.onShowFailure(placementId, error, message); });
    }
    void onShowStart(const std::string& placementId) override {
        replay([=](NetworkBMonetization& t) { t.onShowStart(placementId); });
    }
    void onShowClick(const std::string& placementId) override {
        replay([=](NetworkBMonetization& t) { t.onShowClick(placementId); });
    }
    void onShowComplete(const std::string& placementId, ShowCompletionState state) override {
        replay([=](NetworkBMonetization& t) { t.onShowComplete(placementId, state); });
    }

private:
    // Any thread. The replay holds the relay, so it is read on the main thread while alive.
    void replay(std::function<void(NetworkBMonetization&)> call) {
        // Holds the core alive while posting; if it is already gone, the callback is dropped.
        auto core = core_.lock();
        if (!core) return;
        core->postToMainThread([self = shared_from_this(), call = std::move(call)] {
            // Checked when the replay runs, not when it is posted, as the adapter may be destroyed
            // in between. Both this and detach() happen on the main thread, so no lock is needed.
            if (self->target_) call(*self->target_);
        });
    }

    NetworkBMonetization* target_;  // read and cleared on the main thread only
    std::weak_ptr<sdk::AdCore> core_;
};

NetworkBMonetization::NetworkBMonetization(const std::string& gameId, std::string IntID, std::string RewID,
                                           bool isTesting)
    : InterstitialPlacementId(std::move(IntID)),
      RewardedPlacementId(std::move(RewID)),
      relay_(std::make_shared<Relay>(*this)) {
    // Done in the body, once the ids and the relay exist, because callbacks need both.
    initialize(gameId, isTesting, relay_);
}

// Replays still queued find no target after this and do nothing. Destroy the adapter on the main
// thread to keep that true.
NetworkBMonetization::~NetworkBMonetization() { relay_->detach(); }

// The result arrives later in onAdLoaded or onAdFailedToLoad, matched by this placement id.
void NetworkBMonetization::LoadInterstitial() { load(InterstitialPlacementId, relay_); }

void NetworkBMonetization::ShowInterstitial() { show(InterstitialPlacementId, relay_); }

void NetworkBMonetization::LoadRewarded() { load(RewardedPlacementId, relay_); }

void NetworkBMonetization::ShowRewarded() { show(RewardedPlacementId, relay_); }

// Initialisation is reported to the manager only on success; a failure changes nothing in this
// adapter.
void NetworkBMonetization::onInitializationComplete() {
    if (auto* m = AdMediation::MonetizationManager::instance.get()) m->OnNetworkBInitialized();
}

void NetworkBMonetization::onInitializationFailed(InitializationError, const std::string&) {}

// One listener serves both formats, so the id decides which flag is set. An unknown id is ignored,
// and if both ids were equal only the interstitial flag would change.
void NetworkBMonetization::onAdLoaded(const std::string& placementId) {
    if (placementId == InterstitialPlacementId)
        isInterstitialReady = true;
    else if (placementId == RewardedPlacementId)
        isRewardedReady = true;
}

// Clears the flag of the placement that failed and leaves the other one alone. No new load is
// requested here.
void NetworkBMonetization::onAdFailedToLoad(const std::string& placementId, LoadError, const std::string&) {
    if (placementId == InterstitialPlacementId)
        isInterstitialReady = false;
    else if (placementId == RewardedPlacementId)
        isRewardedReady = false;
}

void NetworkBMonetization::onShowFailure(const std::string&, ShowError, const std::string&) {}

void NetworkBMonetization::onShowStart(const std::string&) {}

void NetworkBMonetization::onShowClick(const std::string&) {}

// Finished interstitials pass through here too and pay nothing. The payment is made directly,
// since the relay has already moved the call to the main thread.
void NetworkBMonetization::onShowComplete(const std::string& placementId, ShowCompletionState) {
    // Paid whatever the completion state: a skipped advert still earns the continue.
    if (placementId == RewardedPlacementId)
        if (GameManager* gm = GameManager::instance.get()) gm->OnWatchVideoReward();
}
