// The mediation manager driven through the advert stand-ins: priority walks, banner ranking,
// app-open freshness and rewarded payouts.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/app_events.h"
#include "tests/game/monetization_fixture.h"

using sdk::FullScreenFormat;

namespace {

void setInterstitialSlots(MonetizationData& d, std::array<int, 7> slots) {
    d.PI1 = slots[0], d.PI2 = slots[1], d.PI3 = slots[2], d.PI4 = slots[3];
    d.PI5 = slots[4], d.PI6 = slots[5], d.PI7 = slots[6];
}

}  // namespace

TEST(MonetizationMediation, InterstitialWalkAsksEachUnreadyTierThenShowsTheFirstReadyOne) {
    AdsWorld w;
    w.fill(w.units().interstitial[3], 1.0);
    w.bootAndInitialise();
    w.pass(1.0);  // the first loads answer: only SuperMed fills
    for (int n = 0; n < 6; ++n) EXPECT_EQ(w.loads(w.units().interstitial[n]), 1) << n;

    w.m().ShowInterstitial(true);
    ASSERT_EQ(w.screen().currentFormat(), FullScreenFormat::Interstitial);
    EXPECT_EQ(w.screen().stats().interstitialsShown, 1);
    // Tiers 0..2 were asked and each question started a new load; 4 and 5 were never reached.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(w.loads(w.units().interstitial[n]), 2) << n;
    for (int n = 3; n < 6; ++n) EXPECT_EQ(w.loads(w.units().interstitial[n]), 1) << n;
}

TEST(MonetizationMediation, OutOfRangeAndRepeatedSlots) {
    struct Case {
        const char* what;
        std::array<int, 7> slots;
        int tier0Loads;  // loads of tier 0 after one request (one came from initialisation)
        bool shown;
    };
    const Case cases[] = {
        {"all slots out of range", {7, -1, 7, -1, 7, -1, 99}, 1, false},
        {"7 and -1 skipped to the ready tier 2", {7, -1, 3, 1, 1, 1, 1}, 1, true},
        {"an unready tier in two slots is asked twice", {1, 1, 7, 7, 7, 7, 7}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld w;
        w.fill(w.units().interstitial[2], 1.0);
        w.bootAndInitialise();
        w.pass(1.0);
        setInterstitialSlots(w.data(), c.slots);
        const int tier2Before = w.loads(w.units().interstitial[2]);
        w.m().ShowInterstitial(true);
        EXPECT_EQ(w.loads(w.units().interstitial[0]), c.tier0Loads);
        EXPECT_EQ(w.loads(w.units().interstitial[2]), tier2Before);  // a ready tier is not reloaded
        EXPECT_EQ(w.screen().fullScreenShowing(), c.shown);
    }
}

TEST(MonetizationMediation, NetworkBIsSkippedUntilItHasInitialised) {
    for (bool networkBUp : {false, true}) {
        SCOPED_TRACE(networkBUp ? "network B initialised" : "network B never initialises");
        AdsWorld w;
        if (!networkBUp) w.configure = [](AdsWorld::Manager& m) { m.NetworkBId = ""; };  // its start fails
        w.fillNetworkB(w.units().networkBInterstitial, 1.0);
        w.fill(w.units().interstitial[1], 1.0);
        w.bootAndInitialise();
        w.pass(1.0);
        EXPECT_EQ(w.m().networkBInitialized(), networkBUp);
        setInterstitialSlots(w.data(), {0, 2, 7, 7, 7, 7, 7});
        w.m().ShowInterstitial(true);
        ASSERT_TRUE(w.screen().fullScreenShowing());
        // Network B's advert when it is up; otherwise slot 0 is passed over for tier 1.
        EXPECT_EQ(w.loads(w.units().interstitial[1]), 1);
        w.realSeconds(6);
        ASSERT_TRUE(w.closeAdvert());
        w.settle();
        // Closing network A's interstitial reloads that tier; network B's loads only once.
        EXPECT_EQ(w.loads(w.units().interstitial[1]), networkBUp ? 1 : 2);
        EXPECT_EQ(w.networkBLoads(w.units().networkBInterstitial), networkBUp ? 1 : 0);
    }
}

TEST(MonetizationMediation, SwitchedOffRequestsShowNothing) {
    AdsWorld w;
    w.fill(w.units().interstitial[0], 1.0);
    w.fill(w.units().rewarded[0], 1.0);
    w.bootAndInitialise();
    w.pass(1.0);
    w.m().ShowInterstitial(false);
    w.data().RewardedVideo = false;
    w.m().ShowRewarded();
    w.realSeconds(11);
    w.settle();
    EXPECT_FALSE(w.screen().fullScreenShowing());
    EXPECT_EQ(w.rewards, 0);
}

TEST(MonetizationMediation, NothingIsReadyBeforeNetworkAInitialises) {
    AdsWorld w;
    w.fill(w.units().interstitial[0], 1.0);
    w.boot();  // the networks are still starting
    w.m().ShowInterstitial(true);
    w.m().ShowRewarded();
    EXPECT_FALSE(w.screen().fullScreenShowing());
    EXPECT_EQ(w.loads(w.units().interstitial[0]), 0);  // the tier was not even asked
}

// ---- rewarded --------------------------------------------------------------------------------

TEST(MonetizationMediation, RewardedPaysOncePerRewardEventOnTheMainThread) {
    AdsWorld w;
    w.fill(w.units().rewarded[0], 1.0);
    w.bootAndInitialise();
    w.pass(1.0);

    w.m().ShowRewarded();
    ASSERT_EQ(w.screen().currentFormat(), FullScreenFormat::Rewarded);
    w.realSeconds(5);
    w.settle();
    EXPECT_EQ(w.rewards, 0);  // the countdown is still running
    w.realSeconds(5.5);
    w.settle();
    EXPECT_EQ(w.rewards, 1);  // paid when the countdown ends, before the player closes it
    EXPECT_TRUE(w.rewardOnMainThread);
    EXPECT_TRUE(w.screen().fullScreenShowing());

    ASSERT_TRUE(w.closeAdvert());
    w.settle();   // the close starts a reload of the tier...
    w.pass(1.0);  // ...which fills a second later
    EXPECT_EQ(w.rewards, 1);
    EXPECT_EQ(w.loads(w.units().rewarded[0]), 2);

    w.m().ShowRewarded();
    w.realSeconds(11);
    w.settle();
    EXPECT_EQ(w.rewards, 2);
}

TEST(MonetizationMediation, NetworkBRewardedPaysOnShowCompleteAndItsInterstitialDoesNot) {
    AdsWorld w;
    w.fillNetworkB(w.units().networkBRewarded, 1.0);
    w.fillNetworkB(w.units().networkBInterstitial, 1.0);
    w.bootAndInitialise();
    w.pass(1.0);
    w.data().PR1 = 0;
    w.data().PI1 = 0;

    w.m().ShowInterstitial(true);
    ASSERT_EQ(w.screen().currentFormat(), FullScreenFormat::Interstitial);
    w.realSeconds(6);
    ASSERT_TRUE(w.closeAdvert());
    w.settle();
    EXPECT_EQ(w.rewards, 0);

    w.m().ShowRewarded();
    ASSERT_EQ(w.screen().currentFormat(), FullScreenFormat::Rewarded);
    w.realSeconds(11);
    w.settle();
    EXPECT_EQ(w.rewards, 0);  // network B reports at the end of the show
    ASSERT_TRUE(w.closeAdvert());
    w.settle();
    EXPECT_EQ(w.rewards, 1);
    EXPECT_TRUE(w.rewardOnMainThread);

    // Still ready after showing: a second request shows the same placement without a new load.
    w.m().ShowRewarded();
    EXPECT_TRUE(w.screen().fullScreenShowing());
    EXPECT_EQ(w.networkBLoads(w.units().networkBRewarded), 1);
}

TEST(MonetizationMediation, NetworkBListenerMatchesPlacementIdsExactly) {
    AdsWorld w;
    w.bootAndInitialise();
    auto& b = *w.m().networkBAdapter();
    const std::string rew = w.units().networkBRewarded;
    b.onAdLoaded("someone-else");
    b.onAdLoaded(rew + " ");
    EXPECT_FALSE(b.IsRewardedLoaded());
    EXPECT_FALSE(b.IsInterstitialLoaded());
    b.onAdLoaded(rew);
    EXPECT_TRUE(b.IsRewardedLoaded());
    b.onShowComplete(rew, sdk::network_b::ShowCompletionState::Skipped);
    b.onShowComplete(w.units().networkBInterstitial, sdk::network_b::ShowCompletionState::Completed);
    EXPECT_EQ(w.rewards, 1);  // a skipped rewarded advert still pays; an interstitial never does
    b.onAdFailedToLoad(rew, sdk::network_b::LoadError::NoFill, "");
    EXPECT_FALSE(b.IsRewardedLoaded());
}

// ---- banners ---------------------------------------------------------------------------------

TEST(MonetizationMediation, BannerFollowsTheBestLoadedTierAsTiersReport) {
    AdsWorld w;
    w.fill(w.units().banner[3], 1.0, 1.0);
    w.fill(w.units().banner[1], 1.0, 2.0);
    w.fill(w.units().banner[0], 0.0, 3.0);  // fails last
    w.bootAndInitialise();
    w.m().ShowBanner(true);
    EXPECT_EQ(w.bannerTier(), -1);  // nothing has loaded yet

    w.pass(1.0);
    EXPECT_EQ(w.bannerTier(), 3);
    w.pass(1.0);
    EXPECT_EQ(w.bannerTier(), 1);  // a better tier took over and tier 3 was hidden
    EXPECT_EQ(w.visibleBannerCount(), 1);
    w.pass(1.0);
    EXPECT_EQ(w.bannerTier(), 1);
    EXPECT_EQ(w.m().currentBannerPriorities(), (std::vector<int>{3, 1}));

    // The displayed tier reporting a failure leaves the list but stays on screen until
    // another report re-ranks.
    w.m().OnBannerLoadFail(1);
    EXPECT_EQ(w.m().currentBannerPriorities(), std::vector<int>{3});
    EXPECT_EQ(w.bannerTier(), 1);
    w.m().BannerPriority(3);
    EXPECT_EQ(w.bannerTier(), 3);

    w.m().ShowBanner(false);
    EXPECT_EQ(w.bannerTier(), -1);
    EXPECT_FALSE(w.m().canShowBanner());
}

TEST(MonetizationMediation, BannerRequestBeforeInitialisationIsIgnored) {
    struct Case {
        int firstTier;
    };
    for (Case c : {Case{0}, Case{3}}) {
        SCOPED_TRACE(c.firstTier);
        AdsWorld w;
        w.fill(w.units().banner[c.firstTier], 1.0);
        w.boot();
        w.m().ShowBanner(true);  // network A is still starting
        EXPECT_FALSE(w.m().canShowBanner());
        w.pass(1.0);  // initialised; the banner views start loading
        w.pass(1.0);  // the tier reports
        EXPECT_EQ(w.bannerTier(), -1);
        w.m().ShowBanner(true);  // the next placement request shows it
        EXPECT_EQ(w.bannerTier(), c.firstTier);
    }
}

TEST(MonetizationMediation, BigBannerRanksLikeBannerAndHideStillHidesBeforeInitialisation) {
    AdsWorld w;
    w.fill(w.units().bigBanner[4], 1.0, 1.0);
    w.fill(w.units().bigBanner[2], 1.0, 2.0);
    w.boot();
    w.m().HideBigBanner();  // allowed before initialisation, and harmless
    w.pass(1.0);
    w.m().ShowBigBanner(true);
    w.pass(1.0);
    EXPECT_EQ(w.bigBannerTier(), 4);
    w.pass(1.0);
    EXPECT_EQ(w.bigBannerTier(), 2);
    w.m().HideBigBanner();
    EXPECT_EQ(w.bigBannerTier(), -1);
    EXPECT_EQ(w.bannerTier(), -1);  // no banner was asked for
}

TEST(MonetizationMediation, BannerRoutineRepeatsEveryTwentySecondsWithoutNewViews) {
    AdsWorld w;
    w.fill(w.units().banner[0], 1.0);
    w.bootAndInitialise();
    EXPECT_EQ(w.loads(w.units().banner[0]), 1);
    w.seconds(45);  // two more passes of the routine, in game time
    w.settle();
    EXPECT_EQ(w.loads(w.units().banner[0]), 1);  // a view is created and loaded once
    EXPECT_EQ(w.m().tier(0)->BannerPositionIndex, w.settings.bannerPosition);
}

// ---- app-open --------------------------------------------------------------------------------

namespace {

void returnToForeground(AdsWorld& w) {
    eng::AppEvents::notifyBackground();
    eng::AppEvents::notifyForeground();
    w.settle();
}

}  // namespace

// Its age is UTC now minus UTC at load: hours of running, or hours asleep with no frame and no
// tick of the steady clock, age it alike.
TEST(MonetizationMediation, AppOpenIsFreshForJustUnderFourHours) {
    using namespace std::chrono;
    struct Case {
        seconds age;
        bool asleep;
        bool shown;
    };
    for (Case c : {Case{hours(3) + minutes(59), false, true}, Case{hours(4), false, false},
                   Case{hours(3) + minutes(59), true, true}, Case{hours(4), true, false}}) {
        SCOPED_TRACE(std::to_string(duration_cast<minutes>(c.age).count()) + (c.asleep ? " min asleep" : " min"));
        AdsWorld w;
        w.fill(w.units().appOpen, 1.0);
        w.bootAndInitialise();
        w.pass(1.0);  // the app-open advert has loaded
        ASSERT_TRUE(w.m().appOpenAdapter()->appOpenHeld());
        if (c.asleep)
            w.clock->sleep(static_cast<double>(c.age.count()));
        else
            w.clock->advance(static_cast<double>(c.age.count()));
        returnToForeground(w);
        EXPECT_EQ(w.screen().currentFormat() == FullScreenFormat::AppOpen, c.shown);
        EXPECT_EQ(w.loads(w.units().appOpen), 1);  // a stale advert does not load a new one by itself
    }
}

TEST(MonetizationMediation, AppOpenShowsOnForegroundAndReloadsAfterDismissal) {
    AdsWorld w;
    w.fill(w.units().appOpen, 1.0);
    w.bootAndInitialise();
    w.pass(1.0);
    w.data().AppOpen = false;
    returnToForeground(w);
    EXPECT_FALSE(w.screen().fullScreenShowing());

    w.data().AppOpen = true;
    eng::AppEvents::notifyBackground();
    w.settle();
    EXPECT_FALSE(w.screen().fullScreenShowing()) << "nothing is shown on the way to the background";
    EXPECT_EQ(w.screen().stats().appOpenShown, 0);
    eng::AppEvents::notifyForeground();
    w.settle();
    ASSERT_EQ(w.screen().currentFormat(), FullScreenFormat::AppOpen);
    EXPECT_TRUE(w.m().appOpenAdapter()->appOpenShowing());
    returnToForeground(w);  // a second return while it is up shows nothing more
    EXPECT_EQ(w.screen().stats().appOpenShown, 1);

    w.realSeconds(3.5);
    ASSERT_TRUE(w.closeAdvert());
    w.settle();
    EXPECT_FALSE(w.m().appOpenAdapter()->appOpenShowing());
    EXPECT_EQ(w.loads(w.units().appOpen), 2);
}

// Two returns to the foreground before the advert reports it is on screen ask for it once; it is
// loaded for the landscape game; each dismissal loads exactly one new advert.
TEST(MonetizationMediation, AppOpenAskedTwiceBeforeItIsPresentedShowsOnce) {
    AdsWorld w;
    w.fill(w.units().appOpen, 1.0);
    w.bootAndInitialise();
    w.pass(1.0);
    ASSERT_NE(w.m().appOpenAdapter()->appOpenAdvert(), nullptr);
    EXPECT_EQ(w.m().appOpenAdapter()->appOpenAdvert()->orientation(), sdk::network_a::ScreenOrientation::LandscapeLeft);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 2; ++i) {
            eng::AppEvents::notifyBackground();
            eng::AppEvents::notifyForeground();
        }
        w.settle();
        ASSERT_EQ(w.screen().currentFormat(), FullScreenFormat::AppOpen);
        EXPECT_EQ(w.screen().stats().appOpenShown, round);
        w.realSeconds(3.5);
        ASSERT_TRUE(w.closeAdvert());
        w.settle();
        w.pass(1.0);
        EXPECT_EQ(w.loads(w.units().appOpen), round + 1);
        EXPECT_TRUE(w.m().appOpenAdapter()->appOpenHeld());
    }
}

TEST(MonetizationMediation, NoAppOpenBeforeOneHasLoaded) {
    AdsWorld w;
    w.fill(w.units().appOpen, 0.0);
    w.bootAndInitialise();
    w.pass(1.0);
    returnToForeground(w);
    EXPECT_FALSE(w.screen().fullScreenShowing());
}
