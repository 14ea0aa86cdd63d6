/*
 * Drives network A's advert objects: it creates them, attaches handlers before sending each load
 * request, and turns the results into flags or reports. Interstitials and rewarded adverts are
 * answered through loaded flags, and their closed events request a replacement. Banner views are
 * created once, start hidden and report load results under MyNumber, leaving the manager to choose
 * which one is displayed. The app-open advert is kept together with its load time, since it may be
 * shown only while fresh; after dismissal or a failed presentation it is dropped and requested
 * again.
 */
#include "game/monetization/network_a_monetization.h"

#include <chrono>

#include "game/core/game_manager.h"
#include "game/monetization/monetization_manager.h"
#include "sdk/ad_runtime.h"

using sdk::network_a::LoadError;
using sdk::network_a::LoadRequest;
using sdk::network_a::Reward;
using sdk::network_a::ScreenPosition;

namespace {

using Mediation = AdMediation::MonetizationManager;

// How long a loaded app-open advert stays fresh enough to show.
constexpr double kAppOpenFreshHours = 4.0;

}  // namespace

// Construction only stores the ids, sizes and tier number; no advert is requested yet. AppOpenAdId
// stays empty in an instance made this way.
NetworkAMonetization::NetworkAMonetization(std::string IntId, std::string RewId, std::string BanId,
                                           std::string BigBanId, int BanW, int BanH, int BigBanW, int BigBanH,
                                           int Number)
    : InterstitialAdID(std::move(IntId)),
      RewardedAdID(std::move(RewId)),
      BannerAdId(std::move(BanId)),
      BigBannerAdId(std::move(BigBanId)),
      BannerWidth(BanW),
      BannerHeight(BanH),
      MyNumber(Number),
      BigBannerWidth(BigBanW),
      BigBannerHeight(BigBanH) {}

// The other ids stay empty and MyNumber stays 0, so an instance made this way is meant for the
// app-open calls alone.
NetworkAMonetization::NetworkAMonetization(std::string AppOpenId) : AppOpenAdId(std::move(AppOpenId)) {}

// The load time and the later age check both read this clock, so their difference is meaningful. A
// current ad core must exist when this is called.
sdk::AdClock::Utc NetworkAMonetization::utcNow() const { return sdk::currentAdCore()->clock().utcNow(); }

// ---- interstitial --------------------------------------------------------------------------

void NetworkAMonetization::LoadInterstitial() {
    interstitialAd = std::make_shared<sdk::network_a::InterstitialAdvert>(InterstitialAdID);
    // Handlers are attached before load() so that a result arriving early is not missed. Each one
    // captures this, which is why it goes through the guard.
    interstitialAd->loaded().subscribe(mainThread_.wrap([this] { HandleOnIntAdLoaded(); }));
    interstitialAd->failedToLoad().subscribe(
        mainThread_.wrap<LoadError>([this](LoadError e) { HandleOnIntAdFailedToLoad(e); }));
    interstitialAd->closed().subscribe(mainThread_.wrap([this] { HandleOnIntAdClosed(); }));
    interstitialAd->load(LoadRequest{});
}

// More than a query: a false answer also starts a new load, so that a later call can find an
// advert ready.
bool NetworkAMonetization::IsInterstitialLoaded() {
    if (InterstitialLoaded) return true;
    LoadInterstitial();
    return false;
}

void NetworkAMonetization::ShowInterstitial() {
    if (interstitialAd) interstitialAd->show();
}

void NetworkAMonetization::HandleOnIntAdLoaded() { InterstitialLoaded = true; }

// There is no retry here. With the flag false, the next IsInterstitialLoaded call makes a new
// request.
void NetworkAMonetization::HandleOnIntAdFailedToLoad(const LoadError&) { InterstitialLoaded = false; }

void NetworkAMonetization::HandleOnIntAdClosed() {
    // LoadInterstitial replaces interstitialAd, the very advert whose closed event is being
    // handled, so the reload is posted instead of called directly.
    mainThread_.post([this] { LoadInterstitial(); });
}

// ---- rewarded ------------------------------------------------------------------------------

void NetworkAMonetization::LoadRewarded() {
    rewardedAd = std::make_shared<sdk::network_a::RewardedAdvert>(RewardedAdID);
    rewardedAd->loaded().subscribe(mainThread_.wrap([this] { HandleRewardedAdLoaded(); }));
    rewardedAd->failedToLoad().subscribe(
        mainThread_.wrap<LoadError>([this](LoadError e) { HandleRewardedAdFailedToLoad(e); }));
    // The reward has an event of its own, so paying the player does not depend on the closed
    // event.
    rewardedAd->userEarnedReward().subscribe(mainThread_.wrap<Reward>([this](Reward r) { HandleUserEarnedReward(r); }));
    rewardedAd->closed().subscribe(mainThread_.wrap([this] { HandleRewardedAdClosed(); }));
    rewardedAd->load(LoadRequest{});
}

// A false answer starts a load here too, so asking has a cost for a tier with nothing ready.
bool NetworkAMonetization::IsRewardedLoaded() {
    if (RewardedLoaded) return true;
    LoadRewarded();
    return false;
}

void NetworkAMonetization::ShowRewarded() {
    if (rewardedAd) rewardedAd->show();
}

void NetworkAMonetization::HandleRewardedAdLoaded() { RewardedLoaded = true; }

void NetworkAMonetization::HandleRewardedAdFailedToLoad(const LoadError&) { RewardedLoaded = false; }

void NetworkAMonetization::HandleRewardedAdClosed() {
    mainThread_.post([this] { LoadRewarded(); });
}

// The reward's contents are ignored: one event leads to one OnWatchVideoReward call, whatever the
// amount. The stored action captures nothing and looks GameManager up when it runs, so it does
// nothing if no instance exists by then.
void NetworkAMonetization::HandleUserEarnedReward(const Reward&) {
    if (!rewardAction_) {
        rewardAction_ = [] {
            if (GameManager* gm = GameManager::instance.get()) gm->OnWatchVideoReward();
        };
    }
    mainThread_.post(rewardAction_);
}

// ---- banner --------------------------------------------------------------------------------

namespace {

// Maps 0..5 to a screen position, so 1 gives Top and 4 gives Bottom. For other numbers it returns
// false and leaves out untouched.
bool bannerPositionFor(int index, ScreenPosition& out) {
    static const ScreenPosition kPositions[] = {ScreenPosition::TopLeft,  ScreenPosition::Top,
                                                ScreenPosition::TopRight, ScreenPosition::BottomLeft,
                                                ScreenPosition::Bottom,   ScreenPosition::BottomRight};
    if (index < 0 || index > 5) return false;
    out = kPositions[index];
    return true;
}

// Big banners use a shorter table of corners only, so the same index can mean another place: 2 is
// BottomLeft here but TopRight for the small banner.
bool bigBannerPositionFor(int index, ScreenPosition& out) {
    static const ScreenPosition kPositions[] = {ScreenPosition::TopLeft, ScreenPosition::TopRight,
                                                ScreenPosition::BottomLeft, ScreenPosition::BottomRight};
    if (index < 0 || index > 3) return false;
    out = kPositions[index];
    return true;
}

}  // namespace

// The position must be stored before LoadBanner runs, because it is handed to the view's
// constructor and the view is built only once.
void NetworkAMonetization::AssignBannerPosition(int PositionIndex) {
    BannerPositionIndex = PositionIndex;
    // An index outside 0..5 keeps the previous position, which is Bottom at first, and the banner
    // is still loaded.
    bannerPositionFor(PositionIndex, BannerAdPositions);
    LoadBanner();
}

void NetworkAMonetization::LoadBanner() {
    if (bannerAd) return;
    bannerAd = std::make_unique<sdk::network_a::BannerView>(
        BannerAdId, sdk::network_a::AdvertSize{BannerWidth, BannerHeight}, BannerAdPositions, false);
    bannerAd->loaded().subscribe(mainThread_.wrap([this] { HandleOnBannerAdLoaded(); }));
    bannerAd->failedToLoad().subscribe(
        mainThread_.wrap<LoadError>([this](LoadError e) { HandleOnBannerAdFailedToLoad(e); }));
    bannerAd->load(LoadRequest{});
    // Keeps the view off the screen while it loads; it appears when ShowBanner is called.
    bannerAd->hide();
}

void NetworkAMonetization::ShowBanner() {
    if (bannerAd) bannerAd->show();
}

void NetworkAMonetization::HideBanner() {
    if (bannerAd) bannerAd->hide();
}

void NetworkAMonetization::HandleOnBannerAdLoaded() {
    // MyNumber tells the manager which tier has a banner. With no manager instance the report is
    // dropped.
    if (Mediation* m = Mediation::instance.get()) m->BannerPriority(MyNumber);
    BannerLoaded = true;
}

void NetworkAMonetization::HandleOnBannerAdFailedToLoad(const LoadError&) {
    BannerLoaded = false;
    if (Mediation* m = Mediation::instance.get()) m->OnBannerLoadFail(MyNumber);
}

// ---- big banner ----------------------------------------------------------------------------

void NetworkAMonetization::AssignBigBannerPosition(int PositionIndex) {
    BigBannerPositionIndex = PositionIndex;
    // Only 0..3 change the position; index 4, valid for the small banner, leaves this one where it
    // was.
    bigBannerPositionFor(PositionIndex, BigBannerAdPositions);
    LoadBigBanner();
}

void NetworkAMonetization::LoadBigBanner() {
    if (bigbannerAd) return;
    bigbannerAd = std::make_unique<sdk::network_a::BannerView>(
        BigBannerAdId, sdk::network_a::AdvertSize{BigBannerWidth, BigBannerHeight}, BigBannerAdPositions, true);
    bigbannerAd->loaded().subscribe(mainThread_.wrap([this] { HandleOnBigBannerAdLoaded(); }));
    bigbannerAd->failedToLoad().subscribe(
        mainThread_.wrap<LoadError>([this](LoadError e) { HandleOnBigBannerAdFailedToLoad(e); }));
    bigbannerAd->load(LoadRequest{});
    bigbannerAd->hide();
}

void NetworkAMonetization::ShowBigBanner() {
    if (bigbannerAd) bigbannerAd->show();
}

void NetworkAMonetization::HideBigBanner() {
    if (bigbannerAd) bigbannerAd->hide();
}

void NetworkAMonetization::HandleOnBigBannerAdLoaded() {
    // Big banners report through their own manager call, so their ranking stays separate from that
    // of the small banners.
    if (Mediation* m = Mediation::instance.get()) m->BigBannerPriority(MyNumber);
    BigBannerLoaded = true;
}

void NetworkAMonetization::HandleOnBigBannerAdFailedToLoad(const LoadError&) {
    BigBannerLoaded = false;
    if (Mediation* m = Mediation::instance.get()) m->OnBigBannerLoadFail(MyNumber);
}

// ---- app-open ------------------------------------------------------------------------------

void NetworkAMonetization::AssignAppOpenOrientation(ScreenOrientation Orientation) { AppOpenOrientation = Orientation; }

// Available means held and younger than the limit. An advert loaded at 10:00 is 3.5 hours old at
// 13:30 and may be shown; at 14:00 it is exactly 4.0 hours old and no longer counts.
bool NetworkAMonetization::IsAppOpenAvailable() const {
    if (!appopenAd) return false;
    const double hours = std::chrono::duration<double, std::ratio<3600>>(utcNow() - AppOpenLoadTime).count();
    return hours < kAppOpenFreshHours;
}

void NetworkAMonetization::LoadAppOpen() {
    // A fresh advert is kept and no request is sent. A stale one passes this check and stays held
    // until a successful load replaces it.
    if (IsAppOpenAvailable()) return;
    using Advert = std::shared_ptr<sdk::network_a::AppOpenAdvert>;
    using Error = std::optional<LoadError>;
    sdk::network_a::AppOpenAdvert::load(
        AppOpenAdId, AppOpenOrientation, LoadRequest{}, mainThread_.wrap<Advert, Error>([this](Advert ad, Error error) {
            if (error || !ad) return;  // no retry: the next dismissal or a new launch tries again
            appopenAd = std::move(ad);
            // Age counts from the arrival of the advert, not from the request.
            AppOpenLoadTime = utcNow();
            // Once per advert: handlers added at every show would run twice for the next one.
            appopenAd->dismissed().subscribe(mainThread_.wrap([this] { HandleAdDidDismissFullScreenContent(); }));
            appopenAd->failedToPresent().subscribe(
                mainThread_.wrap<LoadError>([this](LoadError e) { HandleAdFailedToPresentFullScreenContent(e); }));
            appopenAd->presented().subscribe(mainThread_.wrap([this] { HandleAdDidPresentFullScreenContent(); }));
        }));
}

// Showing counts from the request, not from the "presented" report: a second return to the
// foreground before that report must not ask for the same advert again.
void NetworkAMonetization::ShowAppOpen() {
    if (!IsAppOpenAvailable() || AppOpenShowingAd) return;
    AppOpenShowingAd = true;
    appopenAd->show();
}

void NetworkAMonetization::HandleAdDidPresentFullScreenContent() { AppOpenShowingAd = true; }

void NetworkAMonetization::HandleAdDidDismissFullScreenContent() {
    AppOpenShowingAd = false;
    // The reset must come before LoadAppOpen: a used advert that is still fresh would otherwise
    // make it return without a request.
    appopenAd.reset();
    LoadAppOpen();
}

// An advert that could not be presented is given up like a dismissed one. Clearing the showing
// flag matters, as ShowAppOpen would refuse every later request while it is set.
void NetworkAMonetization::HandleAdFailedToPresentFullScreenContent(const LoadError&) {
    AppOpenShowingAd = false;
    appopenAd.reset();
    LoadAppOpen();
}
