/*
 * Gathers the advert state into one JSON object from three sources: the mediation manager, the
 * advert runtime's screen and the configuration record. The manager or the runtime may be absent,
 * and the same members are then written with defaults, so a reader can count on every key.
 * Registration hands the automation layer a callback that builds the object afresh for each dump.
 */
#include "game/monetization/ads_state_dump.h"

#include "engine/scene/engine.h"
#include "game/monetization/monetization_fields.h"
#include "game/monetization/monetization_manager.h"
#include "sdk/ad_runtime.h"
#include "sdk/ad_screen.h"

using AdMediation::MonetizationManager;

nlohmann::json monetizationDataJson(const MonetizationData& data) {
    nlohmann::json j = nlohmann::json::object();
    j["isTesting"] = data.isTesting;
// Variadic because the priority list passes a name and a default while the switch list passes a
// name alone; PI1 expands to j["PI1"] = data.PI1.
#define DUMP_FIELD(name, ...) j[#name] = data.name;
    MONETIZATION_PRIORITY_FIELDS(DUMP_FIELD)
    MONETIZATION_SWITCH_FIELDS(DUMP_FIELD)
#undef DUMP_FIELD
    return j;
}

nlohmann::json adsDump() {
    nlohmann::json j;
    int bannerTier = -1, bigBannerTier = -1;
    bool aInit = false, bInit = false;
    MonetizationManager* m = MonetizationManager::instance.get();
    if (m) {
        for (int n = 0; n < 6; ++n) {
            const NetworkAMonetization* t = m->tier(n);
            if (!t) continue;
            // The first match is kept, so if several tiers were on screen the lowest number is
            // reported.
            if (bannerTier < 0 && t->bannerOnScreen()) bannerTier = n;
            if (bigBannerTier < 0 && t->bigBannerOnScreen()) bigBannerTier = n;
        }
        aInit = m->networkAInitialized();
        bInit = m->networkBInitialized();
    }
    j["bannerVisible"] = bannerTier >= 0;
    j["bannerTier"] = bannerTier;
    j["bigBannerVisible"] = bigBannerTier >= 0;
    j["bigBannerTier"] = bigBannerTier;

    sdk::AdRuntime* rt = sdk::AdRuntime::find();
    // Without a runtime the counts come from a default-made Stats.
    const sdk::AdScreen::Stats stats = rt ? rt->screen().stats() : sdk::AdScreen::Stats{};
    j["interstitialsShown"] = stats.interstitialsShown;
    j["rewardedShown"] = stats.rewardedShown;
    j["appOpenShown"] = stats.appOpenShown;
    if (rt && rt->screen().currentFormat()) {
        j["fullScreen"] = sdk::formatName(*rt->screen().currentFormat());
        j["closable"] = rt->screen().closable();
        j["secondsLeft"] = rt->screen().secondsLeft();
    } else {
        j["fullScreen"] = nullptr;
        j["closable"] = false;
        j["secondsLeft"] = 0.0;
    }
    j["networkAInitialized"] = aInit;
    j["networkBInitialized"] = bInit;
    // Prefers the record the manager really uses, which a test may have replaced, and falls back
    // to the shared one.
    const MonetizationData& data = (m && m->MData) ? *m->MData : MonetizationData::shared();
    j["config"] = monetizationDataJson(data);
    return j;
}

void registerAdsDump() {
    eng::engine().automation().registerDumpMember("ads", [] { return adsDump(); });
}

void unregisterAdsDump() {
    // Shutdown may reach this after the engine is gone, so the current engine is tested before
    // engine() is used.
    if (eng::Engine::current()) eng::engine().automation().unregisterDumpMember("ads");
}
