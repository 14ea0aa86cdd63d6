/*
 * Carries the advert settings into the objects that use them: the advert runtime, the
 * configuration downloader and the mediation manager. addAdvertKit() installs the runtime first
 * and then creates the two components. Both are given the same MonetizationData record, which is
 * how downloaded values reach the manager.
 */
#include "game/monetization/advert_kit.h"

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/monetization/ad_settings.h"
#include "game/monetization/monetization_data.h"
#include "game/monetization/monetization_manager.h"
#include "game/monetization/server_integration_manager.h"
#include "sdk/ad_runtime.h"

namespace AdMediation {

// Only translates the settings and installs nothing, so it can be used without an engine scene.
sdk::AdRuntimeSettings runtimeSettingsFrom(const AdSettings& s) {
    sdk::AdRuntimeSettings rt;
    rt.fill.filePath = s.fillFilePath();
    rt.fill.seed = s.seed;
    rt.fill.rateOverride = s.fillOverride;
    rt.fill.latencyOverride = s.latencyOverride;
    rt.interstitialSeconds = s.interstitialSeconds;
    rt.rewardedSeconds = s.rewardedSeconds;
    rt.appOpenSeconds = s.appOpenSeconds;
    // Network B is told which of its placements is the rewarded one; the interstitial placement is
    // not listed.
    rt.networkBRewardedPlacements.insert(s.units.networkBRewarded);
    return rt;
}

// Must run before the manager's start(): the networks may be built from these ids as soon as the
// configuration is in. The ids are copied, so later edits to the settings do not reach a manager
// already filled.
void applyAdSettings(MonetizationManager& m, const AdSettings& s) {
    const AdUnitIds& u = s.units;
    m.MData = &MonetizationData::shared();
    m.NetworkBId = u.networkBGameId;
    m.NetworkBInt = u.networkBInterstitial;
    m.NetworkBRew = u.networkBRewarded;
    // These four tables list the manager's fields in tier order, so that index n means the same
    // tier as in AdUnitIds: n = 2 copies interstitial[2] into NetworkASimpleHighInt. A reordered
    // entry would give a tier another tier's unit.
    std::string* ints[6] = {&m.NetworkAUltraHighInt, &m.NetworkASuperHighInt, &m.NetworkASimpleHighInt,
                            &m.NetworkASuperMedInt,  &m.NetworkASimpleMedInt, &m.NetworkASimpleLowInt};
    std::string* rews[6] = {&m.NetworkAUltraHighRew, &m.NetworkASuperHighRew, &m.NetworkASimpleHighRew,
                            &m.NetworkASuperMedRew,  &m.NetworkASimpleMedRew, &m.NetworkASimpleLowRew};
    std::string* bans[6] = {&m.NetworkAUltraHighB, &m.NetworkASuperHighB, &m.NetworkASimpleHighB,
                            &m.NetworkASuperMedB,  &m.NetworkASimpleMedB, &m.NetworkASimpleLowB};
    std::string* bigs[6] = {&m.NetworkAUltraHighBB, &m.NetworkASuperHighBB, &m.NetworkASimpleHighBB,
                            &m.NetworkASuperMedBB,  &m.NetworkASimpleMedBB, &m.NetworkASimpleLowBB};
    for (int n = 0; n < 6; ++n) {
        *ints[n] = u.interstitial[n];
        *rews[n] = u.rewarded[n];
        *bans[n] = u.banner[n];
        *bigs[n] = u.bigBanner[n];
    }
    m.NetworkAAppOpen = u.appOpen;
    m.BW = s.bannerWidth;
    m.BH = s.bannerHeight;
    m.BPos = s.bannerPosition;
    m.BBW = s.bigBannerWidth;
    m.BBH = s.bigBannerHeight;
    m.BBPos = s.bigBannerPosition;
    m.ITID = s.testInterstitial;
    m.RTID = s.testRewarded;
    m.BTID = s.testBanner;
    m.BBTID = s.testBanner;
    m.AppOpenTestID = s.testAppOpen;
}

MonetizationManager& addAdvertKit(eng::Scene& scene, eng::GameObject* parent) {
    const AdSettings& s = adSettings();
    // Comes before the components, since the manager's networks and its callback guard work
    // through the installed runtime.
    sdk::AdRuntime::install(eng::engine(), runtimeSettingsFrom(s));

    auto& sim = scene.create("ServerIntegrationManager", parent).addComponent<ServerIntegrationManager>();
    sim.URL = s.configUrl;
    sim.MData = &MonetizationData::shared();
    sim.DownloadTimeoutSeconds = s.downloadTimeoutSeconds;
    sim.WaitForDownload = s.waitForConfiguration;

    auto& manager = scene.create("MonetizationManager").addComponent<MonetizationManager>();
    // Filled in right after creation, while the manager has not started yet.
    applyAdSettings(manager, s);
    return manager;
}

}  // namespace AdMediation
