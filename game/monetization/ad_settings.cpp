/*
 * Builds the default advert settings and holds the single record that the rest of the kit reads
 * and the app may change.
 */
#include "game/monetization/ad_settings.h"

#include "engine/platform/data_paths.h"
#include "sdk/ad_network_a.h"

namespace AdMediation {

namespace {
// The order is the price tier index used by the AdUnitIds arrays.
const char* const kTierNames[6] = {"ultra-high", "super-high", "simple-high", "super-med", "simple-med", "simple-low"};
}

AdUnitIds::AdUnitIds() {
    // For n = 3 the interstitial id becomes "banger-rescue/interstitial/super-med".
    for (int n = 0; n < 6; ++n) {
        const std::string tierName = kTierNames[n];
        interstitial[n] = "banger-rescue/interstitial/" + tierName;
        rewarded[n] = "banger-rescue/rewarded/" + tierName;
        banner[n] = "banger-rescue/banner/" + tierName;
        bigBanner[n] = "banger-rescue/big-banner/" + tierName;
    }
}

AdSettings::AdSettings()
    : testInterstitial(sdk::network_a::kTestInterstitialUnit),
      testRewarded(sdk::network_a::kTestRewardedUnit),
      testBanner(sdk::network_a::kTestBannerUnit),
      testAppOpen(sdk::network_a::kTestAppOpenUnit) {}

// An explicit fillFile wins, even over an existing data directory.
std::string AdSettings::fillFilePath() const {
    if (!fillFile.empty()) return fillFile;
    if (const eng::DataPaths* paths = eng::DataPaths::current()) return paths->directory() + "/ads_fill.json";
    return {};
}

// Built on the first call and handed out by reference, so a change made by one caller is seen by
// later ones.
AdSettings& adSettings() {
    static AdSettings settings;
    return settings;
}

}  // namespace AdMediation
