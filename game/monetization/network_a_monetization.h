/*
 * Declares the adapter that holds network A's adverts for one price tier or for the app-open
 * placement. The constructor chosen fixes the role, by filling in either the tier's ids or the
 * app-open id. Load calls create the advert objects, private handlers record what the SDK reports,
 * and Show calls act on whatever object is held. Positions and the app-open orientation have to be
 * set before the matching load, because they are passed along when the advert is created or
 * requested.
 */
#pragma once
// Network A behind AdsManager. Six instances serve the price tiers (interstitial, rewarded,
// banner, big banner); a seventh serves only the app-open advert. Every SDK event is brought to
// the main thread before its handler runs.
#include <functional>
#include <memory>
#include <string>

#include "game/monetization/ads_manager.h"
#include "game/monetization/main_thread_guard.h"
#include "sdk/ad_clock.h"
#include "sdk/ad_network_a.h"

// All formats share one guard and one set of members, but each keeps its own advert object and
// state, so loading one does not disturb another.
class NetworkAMonetization : public AdsManager {
public:
    NetworkAMonetization(std::string IntId, std::string RewId, std::string BanId, std::string BigBanId, int BanW,
                         int BanH, int BigBanW, int BigBanH, int Number);
    explicit NetworkAMonetization(std::string AppOpenId);

    void LoadInterstitial() override;
    bool IsInterstitialLoaded() override;
    void ShowInterstitial() override;
    void LoadRewarded() override;
    bool IsRewardedLoaded() override;
    void ShowRewarded() override;
    // Also starts the banner load, so no separate LoadBanner call is needed afterwards.
    void AssignBannerPosition(int PositionIndex) override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void AssignBigBannerPosition(int PositionIndex) override;
    void LoadBigBanner() override;
    void ShowBigBanner() override;
    void HideBigBanner() override;
    // Only stores the value; an advert already loaded or requested keeps the orientation it was
    // requested with.
    void AssignAppOpenOrientation(ScreenOrientation Orientation) override;
    void LoadAppOpen() override;
    void ShowAppOpen() override;

    // The index as it was passed in, even when it is out of range and the real position did not
    // change.
    int BannerPositionIndex = 0;
    int BigBannerPositionIndex = 0;

    // Read-only views for the state dump and tests.
    const sdk::network_a::BannerView* bannerView() const { return bannerAd.get(); }
    const sdk::network_a::BannerView* bigBannerView() const { return bigbannerAd.get(); }
    // False until the view exists, and afterwards follows the visibility of its slot.
    bool bannerOnScreen() const { return bannerAd && bannerAd->slot().visible(); }
    bool bigBannerOnScreen() const { return bigbannerAd && bigbannerAd->slot().visible(); }
    bool interstitialLoadedFlag() const { return InterstitialLoaded; }
    bool rewardedLoadedFlag() const { return RewardedLoaded; }
    // Says nothing about freshness: an advert held for five hours still gives true here, although
    // ShowAppOpen would refuse it.
    bool appOpenHeld() const { return appopenAd != nullptr; }
    bool appOpenShowing() const { return AppOpenShowingAd; }
    // Borrowed pointer; do not keep it, since dismissal or a failed presentation releases the
    // adapter's hold on the advert.
    const sdk::network_a::AppOpenAdvert* appOpenAdvert() const { return appopenAd.get(); }
    // 0 for the app-open instance too, so 0 alone does not identify a tier.
    int tierNumber() const { return MyNumber; }

private:
    void HandleOnIntAdLoaded();
    void HandleOnIntAdFailedToLoad(const sdk::network_a::LoadError& error);
    void HandleOnIntAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const sdk::network_a::LoadError& error);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const sdk::network_a::Reward& reward);
    void HandleOnBannerAdLoaded();
    void HandleOnBannerAdFailedToLoad(const sdk::network_a::LoadError& error);
    void HandleOnBigBannerAdLoaded();
    void HandleOnBigBannerAdFailedToLoad(const sdk::network_a::LoadError& error);
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const sdk::network_a::LoadError& error);
    void HandleAdDidPresentFullScreenContent();
    bool IsAppOpenAvailable() const;
    sdk::AdClock::Utc utcNow() const;

    std::string InterstitialAdID;
    std::string RewardedAdID;
    std::string BannerAdId;
    std::string BigBannerAdId;
    std::string AppOpenAdId;
    // Null until the first load; each later load replaces it with a new object.
    std::shared_ptr<sdk::network_a::InterstitialAdvert> interstitialAd;
    bool InterstitialLoaded = false;
    std::shared_ptr<sdk::network_a::RewardedAdvert> rewardedAd;
    bool RewardedLoaded = false;
    // Created by the first LoadBanner call and kept for the adapter's life, being shown and hidden
    // as needed.
    std::unique_ptr<sdk::network_a::BannerView> bannerAd;
    bool BannerLoaded = false;
    std::unique_ptr<sdk::network_a::BannerView> bigbannerAd;
    bool BigBannerLoaded = false;
    std::shared_ptr<sdk::network_a::AppOpenAdvert> appopenAd;
    // Set when a show is requested and cleared by dismissal or a failed presentation.
    bool AppOpenShowingAd = false;
    // Meaningful only while appopenAd is held.
    sdk::AdClock::Utc AppOpenLoadTime{};
    int BannerWidth = 0;
    int BannerHeight = 0;
    bool AlreadyShown = false;
    int MyNumber = 0;
    int BigBannerWidth = 0;
    int BigBannerHeight = 0;
    sdk::network_a::ScreenPosition BannerAdPositions = sdk::network_a::ScreenPosition::Bottom;
    sdk::network_a::ScreenPosition BigBannerAdPositions = sdk::network_a::ScreenPosition::Bottom;
    ScreenOrientation AppOpenOrientation = ScreenOrientation::LandscapeLeft;  // the game is held in landscape

    std::function<void()> rewardAction_;  // made on the first reward, reused for every one after
    MainThreadGuard mainThread_;          // last: dies first, so no late handler sees a dead adapter
};
