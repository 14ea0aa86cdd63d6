#pragma once
// Network B behind AdsManager: interstitial and rewarded adverts only. The adapter is network B's
// initialisation, load and show listener; the SDK talks to it through a relay that brings every
// callback to the main thread first and drops it once the adapter is gone.
#include <memory>
#include <string>

#include "game/monetization/ads_manager.h"
#include "sdk/ad_network_b.h"

class NetworkBMonetization : public AdsManager,
                             public sdk::network_b::InitializationListener,
                             public sdk::network_b::LoadListener,
                             public sdk::network_b::ShowListener {
public:
    NetworkBMonetization(const std::string& gameId, std::string IntID, std::string RewID, bool isTesting);
    ~NetworkBMonetization() override;

    void LoadInterstitial() override;
    bool IsInterstitialLoaded() override { return isInterstitialReady; }
    void ShowInterstitial() override;
    void LoadRewarded() override;
    bool IsRewardedLoaded() override { return isRewardedReady; }
    void ShowRewarded() override;
    // Network B serves no banners, big banners or app-open adverts in this game.
    void AssignBannerPosition(int) override {}
    void LoadBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void AssignBigBannerPosition(int) override {}
    void LoadBigBanner() override {}
    void ShowBigBanner() override {}
    void HideBigBanner() override {}
    void AssignAppOpenOrientation(ScreenOrientation) override {}
    void LoadAppOpen() override {}
    void ShowAppOpen() override {}

    // Listener callbacks, on the main thread.
    void onInitializationComplete() override;
    void onInitializationFailed(sdk::network_b::InitializationError error, const std::string& message) override;
    void onAdLoaded(const std::string& placementId) override;
    void onAdFailedToLoad(const std::string& placementId, sdk::network_b::LoadError error,
                          const std::string& message) override;
    void onShowFailure(const std::string& placementId, sdk::network_b::ShowError error,
                       const std::string& message) override;
    void onShowStart(const std::string& placementId) override;
    void onShowClick(const std::string& placementId) override;
    void onShowComplete(const std::string& placementId, sdk::network_b::ShowCompletionState state) override;

    int BannerPositionIndex = 0;  // declared for symmetry with network A; unused

private:
    class Relay;
    std::string InterstitialPlacementId;
    std::string RewardedPlacementId;
    sdk::network_a::ScreenPosition bannerPosition = sdk::network_a::ScreenPosition::Bottom;  // unused
    bool isInterstitialReady = false;
    bool isRewardedReady = false;
    std::shared_ptr<Relay> relay_;
};
