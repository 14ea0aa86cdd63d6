/*
 * Chooses which advert source serves each request: network B, or one of six price tiers of network
 * A. start() waits for the configuration, StartNetworks() then builds the sources, and the
 * initialisation handlers set the flags that let requests through and begin loading. Interstitial
 * and rewarded requests walk the configured priority slots until one source can show, while
 * banners follow the lowest tier number that has reported in. SDK callbacks pass through
 * mainThread_, so this state is touched on the main thread only.
 */
#include "game/monetization/monetization_manager.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/monetization/ads_state_dump.h"
#include "game/monetization/server_integration_manager.h"
#include "sdk/ad_network_a.h"

namespace AdMediation {

MonetizationManager::~MonetizationManager() = default;

// The first manager keeps the instance across scene loads; one created by a later visit to the
// first scene destroys its own object.
void MonetizationManager::awake() {
    eng::engine().scenes().dontDestroyOnLoad(gameObject());
    if (instance) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
}

void MonetizationManager::start() {
    if (instance.get() != this) return;  // a duplicate on its way out
    if (!MData) MData = &MonetizationData::shared();
    // Made before any network starts, because StartNetworks() wraps its callbacks with it and
    // refuses to run without it.
    mainThread_ = std::make_unique<MainThreadGuard>();
    registerDump();
    // The test flag is read once, here: a configuration still downloading is waited for, so the
    // downloaded flag takes effect however late it comes. Until then no network starts, and every
    // placement request finds no advert.
    if (ServerIntegrationManager::configuring(*MData)) eng::log("Ads: the networks start once the configuration is in");
    // The configuration may arrive after this manager is destroyed, so the callback holds a handle
    // and looks it up instead of capturing this.
    eng::Ref<MonetizationManager> self(this);
    ServerIntegrationManager::whenConfigured(*MData, [self] {
        if (MonetizationManager* m = self.get()) m->StartNetworks();
    });
}

// Runs once; a second call, or one before start() or after onDestroy(), returns at once. The
// sources are built before network A is initialised, so that OnNetworkAInitialized() finds the
// tiers it has to load.
void MonetizationManager::StartNetworks() {
    if (networksStarted_ || !mainThread_) return;
    networksStarted_ = true;
    networkB = std::make_unique<NetworkBMonetization>(NetworkBId, NetworkBInt, NetworkBRew, MData->isTesting);
    if (MData->isTesting) {
        // In test mode all six tiers share the same test units and differ only in their number n.
        auto testTier = [&](int n) {
            return std::make_unique<NetworkAMonetization>(ITID, RTID, BTID, BBTID, BW, BH, BBW, BBH, n);
        };
        UltraHigh = testTier(0);
        SuperHigh = testTier(1);
        SimpleHigh = testTier(2);
        SuperMed = testTier(3);
        SimpleMed = testTier(4);
        SimpleLow = testTier(5);
        AppOpen = std::make_unique<NetworkAMonetization>(AppOpenTestID);
    } else {
        // Each tier gets its own four unit ids, while the banner sizes are common to all.
        auto ownTier = [&](const std::string& i, const std::string& r, const std::string& b, const std::string& bb,
                           int n) { return std::make_unique<NetworkAMonetization>(i, r, b, bb, BW, BH, BBW, BBH, n); };
        UltraHigh = ownTier(NetworkAUltraHighInt, NetworkAUltraHighRew, NetworkAUltraHighB, NetworkAUltraHighBB, 0);
        SuperHigh = ownTier(NetworkASuperHighInt, NetworkASuperHighRew, NetworkASuperHighB, NetworkASuperHighBB, 1);
        SimpleHigh =
            ownTier(NetworkASimpleHighInt, NetworkASimpleHighRew, NetworkASimpleHighB, NetworkASimpleHighBB, 2);
        SuperMed = ownTier(NetworkASuperMedInt, NetworkASuperMedRew, NetworkASuperMedB, NetworkASuperMedBB, 3);
        SimpleMed = ownTier(NetworkASimpleMedInt, NetworkASimpleMedRew, NetworkASimpleMedB, NetworkASimpleMedBB, 4);
        SimpleLow = ownTier(NetworkASimpleLowInt, NetworkASimpleLowRew, NetworkASimpleLowB, NetworkASimpleLowBB, 5);
        AppOpen = std::make_unique<NetworkAMonetization>(NetworkAAppOpen);
    }

    // The completion arrives on the SDK's thread; the routines it starts need the main thread.
    sdk::network_a::initialize(mainThread_->wrap<const sdk::network_a::InitializationStatus&>(
        [this](const sdk::network_a::InitializationStatus&) { OnNetworkAInitialized(); }));
    // The returned id is kept because onDestroy() needs it to unsubscribe.
    appStateSubscription_ = sdk::network_a::AppStateNotifier::stateChanged().subscribe(
        mainThread_->wrap<sdk::network_a::AppState>([this](sdk::network_a::AppState s) { OnAppStateChanged(s); }));
}

void MonetizationManager::onDestroy() {
    // Unsubscribing stops new events, and resetting mainThread_ below drops those already posted
    // but not yet run, which hold a raw this.
    if (appStateSubscription_) sdk::network_a::AppStateNotifier::stateChanged().unsubscribe(appStateSubscription_);
    appStateSubscription_ = 0;
    // A duplicate manager never registered the dump, so the flag keeps it from removing the
    // surviving manager's entry.
    if (dumpRegistered_) unregisterAdsDump();
    dumpRegistered_ = false;
    mainThread_.reset();
}

void MonetizationManager::registerDump() {
    registerAdsDump();
    dumpRegistered_ = true;
}

// Null for a number outside 0 to 5 and for any tier before the networks have started, so callers
// must test the result.
NetworkAMonetization* MonetizationManager::tier(int number) const {
    switch (number) {
        case 0:
            return UltraHigh.get();
        case 1:
            return SuperHigh.get();
        case 2:
            return SimpleHigh.get();
        case 3:
            return SuperMed.get();
        case 4:
            return SimpleMed.get();
        case 5:
            return SimpleLow.get();
        default:
            return nullptr;
    }
}

// Priority 1 is tier 0 and priority 6 is tier 5. Priority 0, network B, maps to -1 and so to null,
// and has to be handled before this call.
NetworkAMonetization* MonetizationManager::tierForPriority(int Priority) const { return tier(Priority - 1); }

// ---- initialisation ------------------------------------------------------------------------

void MonetizationManager::OnNetworkAInitialized() {
    // Set first, since the banner routines below are passed its value and the show requests are
    // refused while it is false.
    NetworkAInitialized = true;
    LoadInterstitialMediation(1, true);
    LoadRewardedVideoMediation(1, true);
    startRoutine(LoadBanner(1, NetworkAInitialized));
    startRoutine(LoadBigBanner(1, NetworkAInitialized));
    LoadAppOpen();
}

void MonetizationManager::OnNetworkBInitialized() {
    NetworkBInitialized = true;
    LoadInterstitialMediation(0, true);
    // Does the same as LoadRewardedVideoMediation(0, true).
    if (networkB) networkB->LoadRewarded();
}

// Type 1 loads all six network A tiers and type 0 loads network B; any other type does nothing.
void MonetizationManager::LoadInterstitialMediation(int type, bool LoadStatus) {
    if (!LoadStatus) return;
    if (type == 1) {
        for (int n = 0; n < 6; ++n)
            if (auto* t = tier(n)) t->LoadInterstitial();
    } else if (type == 0) {
        if (networkB) networkB->LoadInterstitial();
    }
}

void MonetizationManager::LoadRewardedVideoMediation(int type, bool LoadStatus) {
    if (!LoadStatus) return;
    if (type == 1) {
        for (int n = 0; n < 6; ++n)
            if (auto* t = tier(n)) t->LoadRewarded();
    } else if (type == 0) {
        if (networkB) networkB->LoadRewarded();
    }
}

// ---- interstitial and rewarded -------------------------------------------------------------

void MonetizationManager::ShowInterstitial(bool AdCheck) {
    // AdCheck is the caller's placement switch; false means this placement shows no advert.
    if (!AdCheck) return;
    PrioritySettingInterstitial();
}

void MonetizationManager::PrioritySettingInterstitial() {
    if (!MData) return;
    // Slots are tried in order and the first that shows ends the walk. With the shipped values 1
    // to 6 and then 0, network B is asked last; if no source is ready, nothing is shown.
    for (int p : {MData->PI1, MData->PI2, MData->PI3, MData->PI4, MData->PI5, MData->PI6, MData->PI7})
        if (SwitchInterstitial(p)) return;
}

// True means a show was requested and the walk must stop; false passes the turn to the next slot.
// An out-of-range priority finds no tier and is skipped the same way.
bool MonetizationManager::SwitchInterstitial(int Priority) {
    if (Priority == 0) {
        if (NetworkBInitialized && networkB && networkB->IsInterstitialLoaded()) {
            networkB->ShowInterstitial();
            return true;
        }
        return false;
    }
    NetworkAMonetization* t = tierForPriority(Priority);
    if (!t || !NetworkAInitialized) return false;
    if (!t->IsInterstitialLoaded()) return false;  // the question has started a new load
    t->ShowInterstitial();
    return true;
}

void MonetizationManager::ShowRewarded() {
    // Unlike the interstitials, rewarded adverts have one switch for the whole game, read here and
    // not by the caller.
    if (!MData || !MData->RewardedVideo) return;
    PrioritySettingRewarded();
}

// Relies on ShowRewarded() having tested MData.
void MonetizationManager::PrioritySettingRewarded() {
    for (int p : {MData->PR1, MData->PR2, MData->PR3, MData->PR4, MData->PR5, MData->PR6, MData->PR7})
        if (SwitchRewarded(p)) return;
}

// Follows the same rules as SwitchInterstitial(), with the rewarded format.
bool MonetizationManager::SwitchRewarded(int Priority) {
    if (Priority == 0) {
        if (NetworkBInitialized && networkB && networkB->IsRewardedLoaded()) {
            networkB->ShowRewarded();
            return true;
        }
        return false;
    }
    NetworkAMonetization* t = tierForPriority(Priority);
    if (!t || !NetworkAInitialized) return false;
    if (!t->IsRewardedLoaded()) return false;
    t->ShowRewarded();
    return true;
}

// ---- banners -------------------------------------------------------------------------------

eng::Routine MonetizationManager::LoadBanner(int type, bool LoadStatus) {
    if (LoadStatus && type == 1)
        for (int n = 0; n < 6; ++n)
            if (auto* t = tier(n)) t->AssignBannerPosition(BPos);
    co_await eng::wait(20.0f);
    // Starts a fresh copy of itself every 20 seconds and reads NetworkAInitialized again each
    // time, so the positions are assigned repeatedly for as long as the manager's routines run.
    startRoutine(LoadBanner(1, NetworkAInitialized));
}

eng::Routine MonetizationManager::LoadBigBanner(int type, bool LoadStatus) {
    if (LoadStatus && type == 1)
        for (int n = 0; n < 6; ++n)
            if (auto* t = tier(n)) t->AssignBigBannerPosition(BBPos);
    // Runs on its own 20 second cycle, apart from the small banner's.
    co_await eng::wait(20.0f);
    startRoutine(LoadBigBanner(1, NetworkAInitialized));
}

namespace {

// Appends and keeps the first occurrence of each number; returns the smallest.
int rank(std::vector<int>& list, int comingIndex) {
    // Adding before ranking means the list is never empty when its minimum is taken. With {3, 1}
    // and a coming 3 the list goes to {3, 1, 3}, back to {3, 1}, and the result is 1.
    list.push_back(comingIndex);
    std::vector<int> unique;
    for (int n : list)
        if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);
    list = std::move(unique);
    return *std::min_element(list.begin(), list.end());
}

}  // namespace

// A lower number is a better tier. If tier 3 reports first it becomes the current banner; when
// tier 1 follows, 3 is hidden and 1 takes over; a later tier 4 changes nothing. The new banner is
// shown only if a screen currently wants one.
void MonetizationManager::BannerPriority(int comingIndex) {
    MinNumberBannerList = rank(CurrentBannerPriorities, comingIndex);
    if (MinNumberBannerList != PrevMinNumberBannerList) {
        JustHideBanner(PrevMinNumberBannerList);
        if (CanShowBanner) ShowBanner(MinNumberBannerList);
    }
    // Updated last, because the hide above needs the old number.
    PrevMinNumberBannerList = MinNumberBannerList;
}

// Only takes the tier out of the ranking; the current number changes at the next BannerPriority()
// call. From {1, 3}, a failure of 1 leaves {3}, and the next report from 3 hides 1 and shows 3.
void MonetizationManager::OnBannerLoadFail(int comingIndex) { std::erase(CurrentBannerPriorities, comingIndex); }

// The same ranking as BannerPriority(), on a list and flag of its own, so the two banner kinds can
// stand on different tiers.
void MonetizationManager::BigBannerPriority(int comingIndex) {
    MinNumberBigBannerList = rank(CurrentBigBannerPriorities, comingIndex);
    if (MinNumberBigBannerList != PrevMinNumberBigBannerList) {
        JustHideBigBanner(PrevMinNumberBigBannerList);
        if (CanShowBigBanner) ShowBigBanner(MinNumberBigBannerList);
    }
    PrevMinNumberBigBannerList = MinNumberBigBannerList;
}

void MonetizationManager::OnBigBannerLoadFail(int comingIndex) { std::erase(CurrentBigBannerPriorities, comingIndex); }

// Overloads differ by type: a bool comes here as a placement's wish, an int names a tier to show.
// CanShowBanner remembers the wish, so a banner that reports in later still appears through
// BannerPriority().
void MonetizationManager::ShowBanner(bool BannerCheck) {
    if (!NetworkAInitialized) return;
    if (BannerCheck) {
        CanShowBanner = true;
        ShowBanner(MinNumberBannerList);
    } else {
        CanShowBanner = false;
        JustHideBanner(MinNumberBannerList);
    }
}

// Needs no initialisation test, since a missing tier is simply skipped. Clearing the flag also
// keeps banners that report in later from appearing.
void MonetizationManager::HideBanner() {
    CanShowBanner = false;
    JustHideBanner(MinNumberBannerList);
}

void MonetizationManager::ShowBanner(int comingPriorityIndex) {
    if (auto* t = tier(comingPriorityIndex)) t->ShowBanner();
}

// Leaves CanShowBanner alone, so BannerPriority() can swap tiers without cancelling the screen's
// wish.
void MonetizationManager::JustHideBanner(int comingPriorityIndex) {
    if (auto* t = tier(comingPriorityIndex)) t->HideBanner();
}

// As with ShowBanner(), a request made before network A is ready returns without changing the
// flag.
void MonetizationManager::ShowBigBanner(bool BannerCheck) {
    if (!NetworkAInitialized) return;
    if (BannerCheck) {
        CanShowBigBanner = true;
        ShowBigBanner(MinNumberBigBannerList);
    } else {
        CanShowBigBanner = false;
        JustHideBigBanner(MinNumberBigBannerList);
    }
}

// BigBannerLeavesWithScreen calls this when a screen goes away; the next screen has to ask for its
// big banner again.
void MonetizationManager::HideBigBanner() {
    CanShowBigBanner = false;
    JustHideBigBanner(MinNumberBigBannerList);
}

void MonetizationManager::ShowBigBanner(int comingPriorityIndex) {
    if (auto* t = tier(comingPriorityIndex)) t->ShowBigBanner();
}

void MonetizationManager::JustHideBigBanner(int comingPriorityIndex) {
    if (auto* t = tier(comingPriorityIndex)) t->HideBigBanner();
}

// ---- app-open ------------------------------------------------------------------------------

void MonetizationManager::LoadAppOpen() {
    if (!AppOpen) return;
    // The orientation is handed over before the load, so that the load is made with it.
    AppOpen->AssignAppOpenOrientation(AppOpenOrientation);
    AppOpen->LoadAppOpen();
}

void MonetizationManager::AssignAppOpenOrientation(ScreenOrientation orientation) {
    if (AppOpen) AppOpen->AssignAppOpenOrientation(orientation);
}

void MonetizationManager::OnAppStateChanged(sdk::network_a::AppState state) {
    // MData->AppOpen is the configuration's switch, while the bare AppOpen is the advert source,
    // null until the networks start. Going to the background shows nothing.
    if (state == sdk::network_a::AppState::Foreground && MData && MData->AppOpen && AppOpen) AppOpen->ShowAppOpen();
}

}  // namespace AdMediation
