// What a full-screen advert does to the game it covers, and the widgets the stand-ins draw.
#include <gtest/gtest.h>

#include "sdk/ad_network_a.h"
#include "tests/sdk/sdk_fixture.h"

using sdktest::SdkWorld;

namespace {

sdk::FullScreenAdvert advert(float seconds, int* closed = nullptr, int* countdownEnds = nullptr) {
    sdk::FullScreenAdvert a;
    a.format = sdk::FullScreenFormat::Interstitial;
    a.network = "A";
    a.unitId = "unit";
    a.seconds = seconds;
    a.onCountdownEnd = [countdownEnds] {
        if (countdownEnds) ++*countdownEnds;
    };
    a.onClosed = [closed](bool) {
        if (closed) ++*closed;
    };
    return a;
}

}  // namespace

TEST(AdScreen, FullScreenAdvertTakesInputSoundAndTimeAndGivesThemBack) {
    SdkWorld w;
    w.music->setClip(nullptr);
    w.engine.time().timeScale = 0.0001f;  // the game was paused when the advert came up
    int closed = 0, ends = 0;
    ASSERT_TRUE(w.screen().present(advert(5.0f, &closed, &ends)));
    EXPECT_FALSE(w.screen().present(advert(5.0f)));  // one at a time

    const double gameTime = w.engine.time().time;
    w.realSeconds(2);
    EXPECT_EQ(w.engine.time().time, gameTime);  // game time stands still
    EXPECT_EQ(w.engine.time().timeScale, 0.0f);
    EXPECT_TRUE(w.music->heldSilent());
    w.tapMiddle();
    EXPECT_EQ(w.counter->hits, 0);             // the advert took the tap
    EXPECT_FALSE(w.press("Advert.Close").ok);  // no close button during the countdown

    w.realSeconds(3.1);
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(w.press("Advert.Close").ok) << w.press("Advert.Close").error;
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w.screen().fullScreenShowing());
    EXPECT_EQ(w.engine.time().timeScale, 0.0001f);  // exactly as it was
    EXPECT_FALSE(w.music->heldSilent());
    EXPECT_FALSE(w.music->mute());
    w.tapMiddle();
    EXPECT_EQ(w.counter->hits, 1);
    EXPECT_EQ(w.screen().stats().interstitialsShown, 1);
}

TEST(AdScreen, WhatTheGameAsksForWhileCoveredIsWhatComesBack) {
    SdkWorld w;
    w.music->setMute(true);  // the player had switched music off
    ASSERT_TRUE(w.screen().present(advert(1.0f)));
    w.frames(1);
    // A reward handler unpauses the level while the advert is still up.
    w.engine.time().timeScale = 1.0f;
    w.frames(1);
    EXPECT_EQ(w.engine.time().timeScale, 0.0f);
    // A channel made while covered is silenced too, and keeps its own setting afterwards.
    auto& late = w.engine.scenes().activeScene()->create("Late").addComponent<eng::AudioSource>();
    // The game mutes a channel that the advert had already silenced: it stays muted afterwards.
    auto& effects = w.engine.scenes().activeScene()->create("Effects").addComponent<eng::AudioSource>();
    w.frames(1);
    EXPECT_TRUE(late.heldSilent());
    effects.setMute(true);
    w.frames(1);
    w.realSeconds(1.1);
    ASSERT_TRUE(w.press("Advert.Close").ok);
    EXPECT_EQ(w.engine.time().timeScale, 1.0f);
    EXPECT_TRUE(w.music->mute());
    EXPECT_FALSE(late.mute());
    EXPECT_FALSE(late.heldSilent());
    EXPECT_TRUE(effects.mute());
    EXPECT_FALSE(effects.heldSilent());
}

TEST(AdScreen, BannersAreDrawnOnlyWhenLoadedAndShown) {
    SdkWorld w;
    auto* fails = new sdk::network_a::BannerView("fails", {320, 50}, sdk::BannerPlacement::Top);
    w.core().fill().setUnit("fails", 0.0, 1.0);
    sdk::network_a::BannerView banner("fills", {320, 50}, sdk::BannerPlacement::Bottom);
    sdk::network_a::BannerView big("big", {300, 250}, sdk::BannerPlacement::TopLeft, true);
    banner.load({});
    big.load({});
    fails->load({});
    banner.hide();
    w.frames(1);
    EXPECT_EQ(w.engine.find("AdvertBanner2"), nullptr);
    w.pass(1.0);
    EXPECT_TRUE(banner.isLoaded());
    EXPECT_EQ(w.engine.find("AdvertBanner2"), nullptr);     // loaded but hidden
    ASSERT_NE(w.engine.find("AdvertBigBanner1"), nullptr);  // a new view shows itself once loaded
    banner.show();
    w.frames(1);
    ASSERT_NE(w.engine.find("AdvertBanner2"), nullptr);
    EXPECT_EQ(w.screen().visibleBanners().size(), 2u);
    fails->show();
    w.frames(1);
    EXPECT_EQ(w.screen().visibleBanners().size(), 2u);  // a failed view never shows
    // Every view has its own path; the failed one took the first number.
    EXPECT_NE(w.engine.findPath("AdvertBanners/AdvertBanner2"), nullptr);
    EXPECT_NE(w.engine.findPath("AdvertBanners/AdvertBigBanner1"), nullptr);
    delete fails;
    w.frames(1);
    EXPECT_EQ(w.screen().banners().size(), 2u);
}
