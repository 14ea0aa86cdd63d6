#pragma once
// One advert network behind one interface, so that the mediation manager can load, query and show
// every format without knowing which network serves it. The operations stay in this order.
#include "sdk/ad_network_a.h"

using ScreenOrientation = sdk::network_a::ScreenOrientation;

class AdsManager {
public:
    virtual ~AdsManager() = default;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedLoaded() = 0;
    virtual void ShowRewarded() = 0;
    virtual void AssignBannerPosition(int PositionIndex) = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void AssignBigBannerPosition(int PositionIndex) = 0;
    virtual void LoadBigBanner() = 0;
    virtual void ShowBigBanner() = 0;
    virtual void HideBigBanner() = 0;
    virtual void AssignAppOpenOrientation(ScreenOrientation Orientation) = 0;
    virtual void LoadAppOpen() = 0;
    virtual void ShowAppOpen() = 0;

protected:
    AdsManager() = default;
};
