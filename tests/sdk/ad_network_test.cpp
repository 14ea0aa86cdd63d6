// The two ad network stand-ins: callbacks on the worker thread after the latency, fills as
// configured, showing through the advert screen.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/platform/app_events.h"
#include "sdk/ad_network_a.h"
#include "sdk/ad_network_b.h"
#include "tests/sdk/sdk_fixture.h"

using sdktest::SdkWorld;
namespace a = sdk::network_a;
namespace b = sdk::network_b;

TEST(AdNetworkA, LoadAnswersOnTheWorkerThreadAfterItsLatency) {
    SdkWorld w;
    // Never fills and answers after 2 seconds, while the other unit keeps the defaults and answers
    // after 1.
    w.core().fill().setUnit("empty", 0.0, 2.0);
    a::InterstitialAdvert full("full");
    a::InterstitialAdvert empty("empty");
    // Atomic because the callbacks write them on the worker thread while the test reads them on
    // its own.
    std::atomic<int> loaded{0}, failed{0};
    std::atomic<bool> onMain{false};
    const auto main = std::this_thread::get_id();
    full.loaded().subscribe([&] {
        ++loaded;
        onMain = std::this_thread::get_id() == main;
    });
    empty.failedToLoad().subscribe([&](a::LoadError) { ++failed; });
    full.load({});
    empty.load({});
    // The steps of 0.9 and 0.1 close in on the one-second latency: no answer just before it, the
    // answer once it is reached.
    w.pass(0.9);
    EXPECT_EQ(loaded, 0);
    w.pass(0.1);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(onMain);
    EXPECT_EQ(failed, 0);
    // Two seconds have now passed in all, which is when the empty unit answers with its failure.
    w.pass(1.0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(empty.isLoaded());
}

TEST(AdNetworkA, InterstitialShowsOnceAndReportsItsClose) {
    SdkWorld w;
    a::InterstitialAdvert ad("unit");
    std::atomic<int> closed{0};
    ad.closed().subscribe([&] { ++closed; });
    ad.show();  // not loaded yet
    EXPECT_FALSE(w.screen().fullScreenShowing());
    ad.load({});
    w.pass(1.0);
    ad.show();
    EXPECT_EQ(w.screen().currentFormat(), sdk::FullScreenFormat::Interstitial);
    // Loading is moved on with pass(), the showing with realSeconds(); the close button is pressed
    // once 5.1 seconds of the showing are over.
    w.realSeconds(5.1);
    ASSERT_TRUE(w.press("Advert.Close").ok);
    // Adds no time; it only lets callbacks that are already due be delivered before the count is
    // read.
    w.pass(0.0);
    EXPECT_EQ(closed, 1);
    ad.show();  // an advert object is good for one showing
    EXPECT_FALSE(w.screen().fullScreenShowing());
}

TEST(AdNetworkA, RewardedPaysWhenItsCountdownEnds) {
    SdkWorld w;
    a::RewardedAdvert ad("unit");
    std::atomic<int> rewards{0}, closed{0};
    ad.userEarnedReward().subscribe([&](a::Reward) { ++rewards; });
    ad.closed().subscribe([&] { ++closed; });
    ad.load({});
    w.pass(1.0);
    ad.show();
    // The reward falls between 9.5 and 10.1 seconds of showing, and it comes while the advert is
    // still open.
    w.realSeconds(9.5);
    w.pass(0.0);
    EXPECT_EQ(rewards, 0);
    w.realSeconds(0.6);
    w.pass(0.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(w.press("Advert.Close").ok);
    w.pass(0.0);
    // Closing after the reward must not pay a second time.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);
}

TEST(AdNetworkA, AppOpenLoadsPresentsOnceAndDismisses) {
    SdkWorld w;
    std::shared_ptr<a::AppOpenAdvert> held;
    // There is no object to subscribe to before loading, so the answer comes through this one
    // callback, with either an advert or an error.
    a::AppOpenAdvert::load("open", a::ScreenOrientation::LandscapeLeft, {},
                           [&](std::shared_ptr<a::AppOpenAdvert> ad, std::optional<a::LoadError> e) {
                               if (!e) held = ad;
                           });
    w.pass(1.0);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->orientation(), a::ScreenOrientation::LandscapeLeft);
    std::atomic<int> presented{0}, failed{0}, dismissed{0};
    held->presented().subscribe([&] { ++presented; });
    held->failedToPresent().subscribe([&](a::LoadError) { ++failed; });
    held->dismissed().subscribe([&] { ++dismissed; });
    held->show();
    // The second call must fail through failedToPresent and leave the count of presentations at
    // one.
    held->show();
    w.pass(0.0);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(failed, 1);
    w.realSeconds(3.1);
    ASSERT_TRUE(w.press("Advert.Close").ok);
    w.pass(0.0);
    EXPECT_EQ(dismissed, 1);

    w.core().fill().setUnit("none", 0.0, 1.0);
    bool gotError = false;
    a::AppOpenAdvert::load(
        "none", a::ScreenOrientation::Portrait, {},
        [&](std::shared_ptr<a::AppOpenAdvert> ad, std::optional<a::LoadError> e) { gotError = e.has_value() && !ad; });
    w.pass(1.0);
    EXPECT_TRUE(gotError);
}

TEST(AdNetworkA, InitialisesAfterItsLatencyAndRelaysForegroundEvents) {
    SdkWorld w;
    std::atomic<int> done{0};
    a::initialize([&](const a::InitializationStatus&) { ++done; });
    std::atomic<int> foreground{0};
    // The notifier is reached through a static call and is not owned by this test, while the
    // handler refers to a local counter. The subscription id is kept so that the handler can be
    // removed before that counter is gone.
    const int sub = a::AppStateNotifier::stateChanged().subscribe([&](a::AppState s) {
        if (s == a::AppState::Foreground) ++foreground;
    });
    // Two halves of the one-second latency: not ready after the first, ready after the second.
    w.pass(0.5);
    EXPECT_FALSE(a::isInitialized());
    w.pass(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(a::isInitialized());
    eng::AppEvents::notifyBackground();
    eng::AppEvents::notifyForeground();
    w.pass(0.0);
    // The background notice is relayed as well, but the handler counts only the return to the
    // foreground.
    EXPECT_EQ(foreground, 1);
    a::AppStateNotifier::stateChanged().unsubscribe(sub);
}

namespace {

// One object stands in for all three listener interfaces and counts each kind of call, so a test
// can pass it everywhere. lastState stays -1 until a showing completes, which keeps "none yet"
// apart from any state recorded later.
struct RecordingListener : b::InitializationListener, b::LoadListener, b::ShowListener {
    std::atomic<int> initialised{0}, initFailed{0}, loaded{0}, loadFailed{0}, showFailed{0}, started{0}, completed{0};
    std::atomic<int> lastState{-1};
    void onInitializationComplete() override { ++initialised; }
    void onInitializationFailed(b::InitializationError, const std::string&) override { ++initFailed; }
    void onAdLoaded(const std::string&) override { ++loaded; }
    void onAdFailedToLoad(const std::string&, b::LoadError, const std::string&) override { ++loadFailed; }
    void onShowFailure(const std::string&, b::ShowError, const std::string&) override { ++showFailed; }
    void onShowStart(const std::string&) override { ++started; }
    void onShowClick(const std::string&) override {}
    void onShowComplete(const std::string&, b::ShowCompletionState s) override {
        ++completed;
        lastState = static_cast<int>(s);
    }
};

}  // namespace

TEST(AdNetworkB, TestModeAlwaysFillsAndPlacementsShowFromCache) {
    auto settings = SdkWorld::defaults();
    // With a fill rate of zero, a load can only succeed because of test mode.
    settings.fill.defaultRate = 0.0;
    settings.networkBRewardedPlacements = {"rew"};
    SdkWorld w(settings);
    auto l = std::make_shared<RecordingListener>();
    // This early load fails at once, without waiting for any latency. It also means the placement
    // still has nothing to show further down.
    b::load("int", l);  // before initialisation
    w.pass(0.0);
    EXPECT_EQ(l->loadFailed, 1);
    b::initialize("game", true, l);
    w.pass(1.0);
    EXPECT_EQ(l->initialised, 1);
    b::load("rew", l);
    b::show("int", l);  // never loaded
    w.pass(1.0);
    EXPECT_EQ(l->loaded, 1);  // no fill configured, but test mode fills
    EXPECT_EQ(l->showFailed, 1);

    // Both rounds rely on the single load above: a placement can be shown again after closing
    // without another load call.
    for (int round = 0; round < 2; ++round) {
        b::show("rew", l);
        ASSERT_EQ(w.screen().currentFormat(), sdk::FullScreenFormat::Rewarded);
        w.realSeconds(10.1);
        ASSERT_TRUE(w.press("Advert.Close").ok);
        w.pass(0.0);
    }
    EXPECT_EQ(l->started, 2);
    EXPECT_EQ(l->completed, 2);
    EXPECT_EQ(l->lastState, static_cast<int>(b::ShowCompletionState::Completed));
}

TEST(AdNetworkB, InitialisationWithoutGameIdFails) {
    SdkWorld w;
    auto l = std::make_shared<RecordingListener>();
    // The empty game id is what makes this fail; no test mode is asked for either.
    b::initialize("", false, l);
    w.pass(2.0);
    EXPECT_EQ(l->initFailed, 1);
    EXPECT_FALSE(b::isInitialized());
}

// ---- fill settings ---------------------------------------------------------------------------

TEST(AdFill, SeededDrawsRepeatAndOverridesWin) {
    // Writes 64 decisions as a string of ones and zeros. Each call builds a fresh AdFill, so the
    // string depends on the seed and not on draws made earlier.
    auto draws = [](uint64_t seed) {
        sdk::AdFillSettings s;
        s.seed = seed;
        s.defaultRate = 0.5;
        sdk::AdFill f(s);
        std::string out;
        for (int i = 0; i < 64; ++i) out += f.decide("u", false).fills ? '1' : '0';
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
    // Both outcomes must appear, since a generator stuck on one answer would also repeat itself
    // perfectly.
    EXPECT_NE(draws(7).find('1'), std::string::npos);
    EXPECT_NE(draws(7).find('0'), std::string::npos);

    sdk::AdFillSettings s;
    s.rateOverride = 0.0;
    s.latencyOverride = 0.25;
    sdk::AdFill f(s);
    // The unit's own settings say the opposite of the overrides, a sure fill after 9 seconds, so
    // the result shows which of them wins.
    f.setUnit("u", 1.0, 9.0);
    const auto d = f.decide("u", false);
    EXPECT_FALSE(d.fills);
    EXPECT_EQ(d.latency, 0.25);
    EXPECT_FALSE(f.decide("u", true).fills);  // the override holds in test mode too
    // Both decisions count as requests, the one in test mode included.
    EXPECT_EQ(f.requests("u"), 2);
    sdk::AdFill plain;
    plain.setUnit("u", 0.0, 1.0);
    EXPECT_TRUE(plain.decide("u", true).fills);  // without one, test units always fill
}

TEST(AdFill, SettingsFileGivesRateAndLatencyPerUnitAndDamageIsLogged) {
    const std::string path = ::testing::TempDir() + "/ads_fill_test.json";
    // One unit sets both values, one only its latency, and one is not an object at all and has to
    // be reported by name without spoiling the others.
    std::ofstream(path) << R"({"never":{"rate":0,"latency":2.5},"slow":{"latency":7},"odd":"x"})";
    sdk::AdFillSettings s;
    s.filePath = path;
    s.defaultLatency = 0.5;
    // The log is shared, so it is emptied first; otherwise an older entry could satisfy the checks
    // below.
    eng::Log::clear();
    sdk::AdFill f(s);
    f.loadFile();
    EXPECT_FALSE(f.decide("never", false).fills);
    EXPECT_EQ(f.decide("never", false).latency, 2.5);
    // No rate is given for this unit, so the default rate applies while its latency still comes
    // from the file.
    EXPECT_TRUE(f.decide("slow", false).fills);
    EXPECT_EQ(f.decide("slow", false).latency, 7.0);
    EXPECT_EQ(f.decide("other", false).latency, 0.5);
    EXPECT_TRUE(eng::Log::contains("odd"));

    std::ofstream(path, std::ios::trunc) << "{ not json";
    // A new object reads the same path again, so nothing loaded from the good file can carry over.
    sdk::AdFill damaged(s);
    damaged.loadFile();
    EXPECT_TRUE(damaged.decide("never", false).fills);  // defaults
    EXPECT_TRUE(eng::Log::contains("is not a JSON object"));
}

// The frame clock paces latencies by frames, but how old an advert is follows the system's UTC
// clock: hours of frames without hours of real time, or the reverse, change nothing.
TEST(AdClock, FrameClockUtcIsTheSystemClock) {
    sdk::FrameAdClock clock;
    // Five hours of frame time would show up at once if utcNow() were derived from it; instead the
    // result must lie between two readings of the system clock.
    clock.set(5.0 * 3600.0);
    const auto before = std::chrono::system_clock::now();
    const auto utc = clock.utcNow();
    const auto after = std::chrono::system_clock::now();
    EXPECT_GE(utc, before);
    EXPECT_LE(utc, after);
}

// On the frame loop's clock the worker is only woken when a callback is due; a callback still
// arrives in the first frame whose time reaches its due time, before that frame's game code.
TEST(AdClock, CallbackOnTheFrameClockArrivesInItsDueFrame) {
    eng::Engine engine;
    sdk::AdRuntime& runtime = sdk::AdRuntime::install(engine, SdkWorld::defaults());
    engine.runFrame(SdkWorld::kStep);
    std::atomic<long long> firedAt{-1};
    // Read after a first frame has run, so the due time is measured from the engine time the post
    // is made at.
    const double due = engine.time().unscaledTime + 0.51;
    // The callback records the frame count it sees, which is compared with the predicted frame
    // after the loop.
    runtime.core()->dispatcher().post(0.51, [&] { firedAt = static_cast<long long>(engine.time().frameCount); });
    long long dueFrame = -1;
    for (int i = 0; i < 60 && dueFrame < 0; ++i) {
        // The frame about to run: it reaches the due time when its clock does.
        if (engine.time().unscaledTime + SdkWorld::kStep >= due) dueFrame = engine.time().frameCount + 1;
        // Asked before each frame, the due one included, while the clock still stands short of the
        // due time.
        EXPECT_FALSE(runtime.core()->dispatcher().wakeIfDue()) << "woken before its time, frame " << i;
        engine.runFrame(SdkWorld::kStep);
        if (dueFrame < 0) {
            EXPECT_EQ(firedAt, -1) << "fired early, frame " << i;
        }
    }
    // Guards the comparison below: had the loop run out of its 60 frames, both values could be -1
    // and match.
    ASSERT_GT(dueFrame, 0);
    EXPECT_EQ(firedAt, dueFrame);
    EXPECT_EQ(runtime.core()->dispatcher().pending(), 0u);

    // With a manual clock: nothing due, no wake-up; due, a wake-up and the delivery.
    auto clock = std::make_shared<sdk::ManualAdClock>();
    sdk::AdDispatcher d(clock);
    std::atomic<int> ran{0};
    d.post(1.0, [&] { ++ran; });
    EXPECT_FALSE(d.wakeIfDue());
    clock->advance(1.0);
    EXPECT_TRUE(d.wakeIfDue());
    // The wake-up only sets the worker going, so the test waits for it to finish before reading
    // the count.
    d.waitIdle();
    EXPECT_EQ(ran, 1);
    // With the callback delivered nothing is due any more, though the clock still stands past its
    // time.
    EXPECT_FALSE(d.wakeIfDue());
}
