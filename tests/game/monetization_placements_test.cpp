// The game manager's advert placements: each screen's banner and big banner follow its switches,
// interstitial placements show at most one advert when their switch is on.
#include <gtest/gtest.h>

#include <functional>

#include "game/monetization/big_banner_leaves_with_screen.h"
#include "tests/game/monetization_fixture.h"

namespace {

using Switch = bool MonetizationData::*;

// A world whose tier 0 banner and big banner have loaded, both on screen before each placement.
struct BannerWorld : AdsWorld {
    BannerWorld() {
        fill(units().banner[0], 1.0);
        fill(units().bigBanner[0], 1.0);
        bootAndInitialise();
        pass(1.0);
    }
    void showBoth() {
        m().ShowBanner(true);
        m().ShowBigBanner(true);
    }
    GameManager& gm() { return *GameManager::instance; }
};

struct BannerCase {
    const char* name;
    std::function<void(GameManager&)> call;
    Switch banner;
    Switch bigBanner;  // nullptr: the placement hides the big banner
};

const BannerCase kBannerCases[] = {
    {"FirstLoadingStart", [](GameManager& g) { g.FirstLoadingStart(); }, &MonetizationData::FirstSceneB,
     &MonetizationData::FirstSceneBB},
    {"MainMenuStart", [](GameManager& g) { g.MainMenuStart(); }, &MonetizationData::MainMenuB, nullptr},
    {"SettingPanelAds", [](GameManager& g) { g.SettingPanelAds(); }, &MonetizationData::SettingB,
     &MonetizationData::SettingBB},
    {"InfoPanelAds", [](GameManager& g) { g.InfoPanelAds(); }, &MonetizationData::InfoB, &MonetizationData::InfoBB},
    {"ExitPanelAds", [](GameManager& g) { g.ExitPanelAds(); }, &MonetizationData::ExitB, &MonetizationData::ExitBB},
    {"ModeSelectionStart", [](GameManager& g) { g.ModeSelectionStart(); }, &MonetizationData::ModeSelectionB, nullptr},
    {"LevelSelectionStart", [](GameManager& g) { g.LevelSelectionStart(); }, &MonetizationData::LevelSelectionB,
     nullptr},
    {"LoadingStart", [](GameManager& g) { g.LoadingStart(); }, &MonetizationData::LoadingB,
     &MonetizationData::LoadingBB},
    {"GamePlayStart", [](GameManager& g) { g.GamePlayStart(); }, &MonetizationData::GamePlayB, nullptr},
    {"PauseBigBanner(true)", [](GameManager& g) { g.PauseBigBanner(true); }, &MonetizationData::PauseB,
     &MonetizationData::PauseBB},
    {"PauseBigBanner(false)", [](GameManager& g) { g.PauseBigBanner(false); }, &MonetizationData::GamePlayB, nullptr},
    {"LevelCompleteBigBanner", [](GameManager& g) { g.LevelCompleteBigBanner(); }, &MonetizationData::CompleteB,
     &MonetizationData::CompleteBB},
    {"LevelFailBigBanner", [](GameManager& g) { g.LevelFailBigBanner(); }, &MonetizationData::FailB,
     &MonetizationData::FailBB},
};

}  // namespace

TEST(MonetizationPlacements, EachScreenSetsBannerAndBigBannerFromItsSwitches) {
    BannerWorld w;
    for (const BannerCase& c : kBannerCases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on ? " switches on" : " switches off"));
            w.data() = MonetizationData::shipped();
            w.data().*c.banner = on;
            if (c.bigBanner) w.data().*c.bigBanner = on;
            w.showBoth();
            c.call(w.gm());
            EXPECT_EQ(w.bannerTier(), on ? 0 : -1);
            EXPECT_EQ(w.bigBannerTier(), (c.bigBanner && on) ? 0 : -1);
            EXPECT_EQ(w.m().canShowBanner(), on);
        }
    }
}

TEST(MonetizationPlacements, LeavingThePausePanelRestoresTheGameplayBanners) {
    BannerWorld w;
    w.data().GamePlayB = false;
    w.gm().LoadingStart();  // the loading screen leaves a banner and a big banner up
    EXPECT_EQ(w.bannerTier(), 0);
    w.gm().GamePlayStart();
    EXPECT_EQ(w.bannerTier(), -1);  // gameplay with its banner off hides the leftover one
    EXPECT_EQ(w.bigBannerTier(), -1);

    w.data().GamePlayB = true;
    w.gm().PauseBigBanner(true);
    EXPECT_EQ(w.bigBannerTier(), 0);
    w.gm().PauseBigBanner(false);
    EXPECT_EQ(w.bigBannerTier(), -1);
    EXPECT_EQ(w.bannerTier(), 0);
}

TEST(MonetizationPlacements, InterstitialPlacementsShowOneAdvertWhenSwitchedOn) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> call;
        Switch sw;
    };
    const Case cases[] = {
        {"PlayBtnAd", [](GameManager& g) { g.PlayBtnAd(); }, &MonetizationData::PlayBtnInt},
        {"LevelBtnAd", [](GameManager& g) { g.LevelBtnAd(); }, &MonetizationData::LevelBtnInt},
        {"PauseBtnAd", [](GameManager& g) { g.PauseBtnAd(); }, &MonetizationData::PauseBtnInt},
        {"LevelCompleteAd", [](GameManager& g) { g.LevelCompleteAd(); }, &MonetizationData::CompleteInt},
        {"LevelFailAd", [](GameManager& g) { g.LevelFailAd(); }, &MonetizationData::FailInt},
        {"HomeBtnAd", [](GameManager& g) { g.HomeBtnAd(); }, &MonetizationData::HomeBtnInt},
        {"ExitBtnAd", [](GameManager& g) { g.ExitBtnAd(); }, &MonetizationData::ExitBtnInt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.fill(w.units().interstitial[0], 1.0);
        w.fill(w.units().interstitial[1], 1.0);
        w.bootAndInitialise();
        w.pass(1.0);
        w.data().*c.sw = false;
        c.call(*GameManager::instance);
        EXPECT_FALSE(w.screen().fullScreenShowing());
        w.data().*c.sw = true;
        c.call(*GameManager::instance);
        c.call(*GameManager::instance);  // a second request while one is up adds nothing
        EXPECT_TRUE(w.screen().fullScreenShowing());
        EXPECT_EQ(w.screen().stats().interstitialsShown, 1);
    }
}

TEST(MonetizationPlacements, ExitButtonShowsTheExitBannersThenTheInterstitial) {
    BannerWorld w;
    w.fill(w.units().interstitial[0], 1.0);
    w.gm().ExitBtnAd();  // tier 0 did not fill at start: this request only reloads it
    EXPECT_FALSE(w.screen().fullScreenShowing());
    w.pass(1.0);
    w.gm().ExitPanelAds();
    w.gm().ExitBtnAd();
    EXPECT_EQ(w.screen().currentFormat(), sdk::FullScreenFormat::Interstitial);
    // The interstitial covers the screen; the banners asked for stay asked for underneath.
    EXPECT_EQ(w.bannerTier(), 0);
    EXPECT_EQ(w.bigBannerTier(), 0);
}

TEST(MonetizationPlacements, RewardedRequestWithNoReadySourceGrantsNothing) {
    AdsWorld w;
    w.bootAndInitialise();
    w.pass(1.0);
    GameManager::instance->RewardedAd();
    w.realSeconds(12);
    w.settle();
    EXPECT_FALSE(w.screen().fullScreenShowing());
    EXPECT_EQ(w.rewards, 0);
}

TEST(MonetizationPlacements, RewardedPlacementReachesTheGameManager) {
    AdsWorld w;
    w.fill(w.units().rewarded[0], 1.0);
    w.bootAndInitialise();
    w.pass(1.0);
    GameManager::instance->RewardedAd();
    w.realSeconds(10.5);
    w.settle();
    EXPECT_EQ(w.rewards, 1);
}

// The loading screen shows the big banner; the screen after it may not ask for the big banner to
// go (a scene with no placement call at all): it goes with the screen that showed it.
TEST(MonetizationPlacements, TheBigBannerLeavesWithTheScreenThatShowedIt) {
    BannerWorld w;
    w.scene("Loading",
            [](eng::Scene& s) { s.create("LoadingHandler").addComponent<AdMediation::BigBannerLeavesWithScreen>(); });
    w.scene("Next", [](eng::Scene& s) { s.create("Nothing"); });
    w.load("Loading");
    w.gm().LoadingStart();
    w.frames(1);
    ASSERT_EQ(w.bigBannerTier(), 0);
    w.gm().ChangeScene("Next");
    w.frames(2);
    EXPECT_EQ(w.bigBannerTier(), -1);
    EXPECT_EQ(w.bannerTier(), 0);  // the strip stays; the next screen decides about it
}
