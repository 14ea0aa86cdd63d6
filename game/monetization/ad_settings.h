#pragma once
// The advert kit's settings: where the remote configuration lives, how long its download may
// take, the advert unit ids per price tier and format, and how the advert networks fill. The app
// fills them from its command line (--ads-config-url, --seed, --ad-fill, --ad-latency) before the
// first scene is built; every default is harmless (no real network identifiers).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace AdMediation {

struct AdUnitIds {
    // Index = price tier: 0 UltraHigh, 1 SuperHigh, 2 SimpleHigh, 3 SuperMed, 4 SimpleMed, 5 SimpleLow.
    std::array<std::string, 6> interstitial;
    std::array<std::string, 6> rewarded;
    std::array<std::string, 6> banner;
    std::array<std::string, 6> bigBanner;
    std::string appOpen = "banger-rescue/app-open";
    std::string networkBGameId = "banger-rescue";
    std::string networkBInterstitial = "banger-rescue-interstitial";
    std::string networkBRewarded = "banger-rescue-rewarded";

    AdUnitIds();
};

struct AdSettings {
    // No address is prescribed; by default the kit asks a local server, so an ordinary run needs
    // no outside network and, with none listening, fails at once to the built-in defaults.
    static constexpr const char* kDefaultConfigUrl = "http://127.0.0.1:8765/banger-rescue/ads-config.json";
    std::string configUrl = kDefaultConfigUrl;
    double downloadTimeoutSeconds = 4.0;
    // The first frame waits for the configuration: for runs that must replay exactly, where the
    // frame a download lands in must not depend on the network. Otherwise it comes in a later frame.
    bool waitForConfiguration = false;

    AdUnitIds units;
    // Test units of network A; the big banner uses the banner's.
    std::string testInterstitial;
    std::string testRewarded;
    std::string testBanner;
    std::string testAppOpen;

    int bannerWidth = 320, bannerHeight = 50, bannerPosition = 4;            // bottom centre
    int bigBannerWidth = 300, bigBannerHeight = 250, bigBannerPosition = 0;  // top left

    // Fill: the settings file (rate and latency per unit id), the seed, and overrides.
    std::string fillFile;  // empty: "ads_fill.json" in the data directory
    uint64_t seed = 1;
    std::optional<double> fillOverride;     // --ad-fill, 0..1
    std::optional<double> latencyOverride;  // --ad-latency, seconds

    // How long the adverts stay up, in real seconds.
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 10.0f;
    float appOpenSeconds = 3.0f;

    AdSettings();
    // The fill file in use: fillFile, or ads_fill.json in the current data directory ("" if none).
    std::string fillFilePath() const;
};

// The settings of this run: the app sets them at start-up; tests may set their own.
AdSettings& adSettings();

}  // namespace AdMediation
