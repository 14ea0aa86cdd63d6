#pragma once
// The mediation manager: decides which advert is shown. A persistent single instance that, when it
// starts (or, when the advert configuration is still downloading, once it is in), builds the
// network adapters (six network A price tiers, one network A app-open adapter, one network B
// adapter), initialises both networks and then serves the placement requests of
// GameManager:
//   - interstitials and rewarded adverts by walking seven priority slots of MonetizationData and
//     showing the first source that has an advert ready;
//   - banners and big banners by displaying the best price tier whose view has loaded;
//   - the app-open advert each time the application returns to the foreground.
// Everything here runs on the main thread; SDK callbacks are brought here by the adapters.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"
#include "game/monetization/main_thread_guard.h"
#include "game/monetization/monetization_data.h"
#include "game/monetization/network_a_monetization.h"
#include "game/monetization/network_b_monetization.h"
#include "sdk/ad_network_a.h"

namespace AdMediation {

class MonetizationManager : public eng::Component {
    ENG_COMPONENT(MonetizationManager)
public:
    static inline eng::Ref<MonetizationManager> instance;

    MonetizationData* MData = nullptr;

    // Configured per scene (the advert kit fills them from AdSettings).
    std::string NetworkBId;
    std::string NetworkBInt;
    std::string NetworkAUltraHighInt, NetworkASuperHighInt, NetworkASimpleHighInt, NetworkASuperMedInt,
        NetworkASimpleMedInt, NetworkASimpleLowInt;
    std::string NetworkBRew;
    std::string NetworkAUltraHighRew, NetworkASuperHighRew, NetworkASimpleHighRew, NetworkASuperMedRew,
        NetworkASimpleMedRew, NetworkASimpleLowRew;
    std::string NetworkAUltraHighB, NetworkASuperHighB, NetworkASimpleHighB, NetworkASuperMedB, NetworkASimpleMedB,
        NetworkASimpleLowB;
    int BW = 320;
    int BH = 50;
    int BPos = 0;
    std::string NetworkAUltraHighBB, NetworkASuperHighBB, NetworkASimpleHighBB, NetworkASuperMedBB, NetworkASimpleMedBB,
        NetworkASimpleLowBB;
    int BBW = 300;
    int BBH = 250;
    int BBPos = 0;
    std::string NetworkAAppOpen;
    ScreenOrientation AppOpenOrientation = ScreenOrientation::LandscapeLeft;  // the game is held in landscape
    std::string ITID = sdk::network_a::kTestInterstitialUnit;
    std::string RTID = sdk::network_a::kTestRewardedUnit;
    std::string BTID = sdk::network_a::kTestBannerUnit;
    std::string BBTID = sdk::network_a::kTestBannerUnit;
    std::string AppOpenTestID = sdk::network_a::kTestAppOpenUnit;

    MonetizationManager() = default;
    ~MonetizationManager() override;

    // Placement requests (GameManager).
    void ShowInterstitial(bool AdCheck);
    void ShowRewarded();
    void ShowBanner(bool BannerCheck);
    void ShowBigBanner(bool BannerCheck);
    void HideBanner();
    void HideBigBanner();

    // Banner load reports (network A tier adapters).
    void BannerPriority(int comingIndex);
    void OnBannerLoadFail(int comingIndex);
    void BigBannerPriority(int comingIndex);
    void OnBigBannerLoadFail(int comingIndex);

    // Show or hide one tier's view, 0..5; other numbers do nothing.
    void ShowBanner(int comingPriorityIndex);
    void JustHideBanner(int comingPriorityIndex);
    void ShowBigBanner(int comingPriorityIndex);
    void JustHideBigBanner(int comingPriorityIndex);

    // type 1: all six network A tiers; type 0: network B.
    void LoadInterstitialMediation(int type, bool LoadStatus);
    void LoadRewardedVideoMediation(int type, bool LoadStatus);

    void OnNetworkBInitialized();

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Read-only views for the state dump and tests.
    bool networkAInitialized() const { return NetworkAInitialized; }
    bool networkBInitialized() const { return NetworkBInitialized; }
    NetworkAMonetization* tier(int number) const;
    NetworkAMonetization* appOpenAdapter() const { return AppOpen.get(); }
    NetworkBMonetization* networkBAdapter() const { return networkB.get(); }
    const std::vector<int>& currentBannerPriorities() const { return CurrentBannerPriorities; }
    const std::vector<int>& currentBigBannerPriorities() const { return CurrentBigBannerPriorities; }
    int minNumberBannerList() const { return MinNumberBannerList; }
    int minNumberBigBannerList() const { return MinNumberBigBannerList; }
    bool canShowBanner() const { return CanShowBanner; }
    bool canShowBigBanner() const { return CanShowBigBanner; }

    // The adapters are made and the networks initialised (once the configuration is in).
    bool networksStarted() const { return networksStarted_; }

private:
    void StartNetworks();
    void OnNetworkAInitialized();
    void PrioritySettingInterstitial();
    bool SwitchInterstitial(int Priority);
    void PrioritySettingRewarded();
    bool SwitchRewarded(int Priority);
    eng::Routine LoadBanner(int type, bool LoadStatus);
    eng::Routine LoadBigBanner(int type, bool LoadStatus);
    void LoadAppOpen();
    void AssignAppOpenOrientation(ScreenOrientation orientation);
    void OnAppStateChanged(sdk::network_a::AppState state);
    NetworkAMonetization* tierForPriority(int Priority) const;
    void registerDump();

    std::vector<int> CurrentBannerPriorities;
    int MinNumberBannerList = 0;
    int PrevMinNumberBannerList = 0;
    bool CanShowBanner = false;
    std::vector<int> CurrentBigBannerPriorities;
    int MinNumberBigBannerList = 0;
    int PrevMinNumberBigBannerList = 0;
    bool CanShowBigBanner = false;

    std::unique_ptr<NetworkAMonetization> UltraHigh, SuperHigh, SimpleHigh, SuperMed, SimpleMed, SimpleLow;
    std::unique_ptr<NetworkAMonetization> AppOpen;
    std::unique_ptr<NetworkBMonetization> networkB;
    bool NetworkAInitialized = false;
    bool NetworkBInitialized = false;
    bool networksStarted_ = false;

    int appStateSubscription_ = 0;
    bool dumpRegistered_ = false;
    std::unique_ptr<MainThreadGuard> mainThread_;  // made at start, dropped first on destruction
};

}  // namespace AdMediation
