#pragma once
// The state dump's "ads" member: what adverts are on screen, how many of each were shown, the
// mediation state and the configuration in force.
//   { "bannerVisible", "bannerTier" (-1: none), "bigBannerVisible", "bigBannerTier",
//     "interstitialsShown", "rewardedShown", "appOpenShown",
//     "fullScreen" (null or "interstitial" / "rewarded" / "appOpen"), "closable", "secondsLeft",
//     "networkAInitialized", "networkBInitialized", "config": { every MonetizationData field } }
#include <nlohmann/json.hpp>

class MonetizationData;

nlohmann::json adsDump();
nlohmann::json monetizationDataJson(const MonetizationData& data);
void registerAdsDump();
void unregisterAdsDump();
