// The advert kit in the whole program: the remote configuration from a real server on the
// loopback interface decides what the main menu shows, and a full-screen advert covers the game
// until its close button is pressed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/game_run.h"
#include "tests/support/loopback_http_server.h"

using testsupport::LoopbackHttpServer;

namespace {

// Runs to the main menu, lets the networks start, and dumps the state.
nlohmann::json mainMenuDump(const std::string& configUrl) {
    e2e::GameRun run;
    run.script("until scene MainMenu 30\nwait 3\ndump " + run.path("menu.json") + "\nquit\n");
    auto r = run.start({"--headless", "--fixed-step", "60", "--seed", "3", "--ads-config-url", configUrl});
    // EXPECT, since ASSERT cannot be used in a function that returns a value. Callers check that
    // the dump is an object before they read from it.
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return run.readJson("menu.json");
}

std::string defaultDocument() {
    // The values are the words "true" and "false", not JSON booleans, while the dump's config
    // holds booleans; so the program's reading of the words is tested as well.
    nlohmann::json doc = {{"isTesting", "false"}};
    const char* slots[] = {"UltraHigh", "SuperHigh", "SimpleHigh", "SuperMed", "SimpleMed", "SimpleLow"};
    for (int k = 1; k <= 7; ++k) {
        // The seventh name has to be chosen before slots is indexed, as the array ends at six: k =
        // 1 gives PI1 and PR1 UltraHigh, k = 6 gives SimpleLow, k = 7 gives NetworkB.
        const std::string slot = k == 7 ? "NetworkB" : slots[k - 1];
        doc["PI" + std::to_string(k)] = slot;
        doc["PR" + std::to_string(k)] = slot;
        // PB and PBB stop at 6, so there is no PB7 or PBB7.
        if (k <= 6) doc["PB" + std::to_string(k)] = doc["PBB" + std::to_string(k)] = slot;
    }
    for (const char* sw :
         {"PlayBtnInt", "LevelBtnInt",   "CompleteInt", "FailInt",         "PauseBtnInt",    "HomeBtnInt",
          "ExitBtnInt", "RewardedVideo", "AppOpen",     "FirstSceneB",     "MainMenuB",      "SettingB",
          "InfoB",      "ExitB",         "LoadingB",    "LevelSelectionB", "ModeSelectionB", "GamePlayB",
          "PauseB",     "CompleteB",     "FailB",       "FirstSceneBB",    "SettingBB",      "InfoBB",
          "ExitBB",     "LoadingBB",     "PauseBB",     "CompleteBB",      "FailBB"})
        doc[sw] = "true";
    return doc.dump();
}

}  // namespace

TEST(AdsProgram, MainMenuBannerFollowsTheDownloadedSwitch) {
    struct Case {
        const char* what;
        std::string document;
        bool banner;
    };
    const Case cases[] = {
        {"MainMenuB false", R"({"MainMenuB":"false"})", false},
        {"the default document", defaultDocument(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A server for each case, so its request count starts at zero and the check for 1 below
        // speaks of this run alone.
        LoopbackHttpServer server(200, c.document);
        const nlohmann::json dump = mainMenuDump(server.url());
        ASSERT_TRUE(dump.is_object());
        EXPECT_EQ(server.requests(), 1);
        EXPECT_EQ(dump["scene"], "MainMenu");
        const auto& ads = dump["ads"];
        EXPECT_TRUE(ads["networkAInitialized"].get<bool>());
        // Two steps are checked apart: the switch as read from the download, then the banner that
        // follows it.
        EXPECT_EQ(ads["config"]["MainMenuB"].get<bool>(), c.banner);
        EXPECT_EQ(ads["bannerVisible"].get<bool>(), c.banner);
        EXPECT_EQ(ads["bigBannerVisible"].get<bool>(), false);  // the main menu hides it
    }
}

TEST(AdsProgram, UnreachableConfigurationLeavesEverySwitchOn) {
    // Nothing listens on the unused port, so the download fails and the program's own defaults
    // must stand.
    const nlohmann::json dump =
        mainMenuDump("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/ads-config.json");
    ASSERT_TRUE(dump.is_object());
    const auto& config = dump["ads"]["config"];
    int switches = 0;
    for (auto& [name, value] : config.items()) {
        // The config section can also hold values that are no switches; isTesting is a boolean but
        // must be off, so it is checked by itself below.
        if (!value.is_boolean() || name == "isTesting") continue;
        ++switches;
        EXPECT_TRUE(value.get<bool>()) << name;
    }
    // Without the count the loop would pass on an empty config. The number has to change whenever
    // a switch is added or taken away.
    EXPECT_EQ(switches, 41);
    EXPECT_FALSE(config["isTesting"].get<bool>());
    EXPECT_TRUE(dump["ads"]["bannerVisible"].get<bool>());
}

TEST(AdsProgram, PlayInterstitialCoversTheGameUntilClosed) {
    e2e::GameRun run;
    // The first dump comes 1 s after the press and the close 4.5 s after that. These waits run out
    // although the advert holds timeScale at 0, because script waits count unscaled frame time.
    run.script("until scene MainMenu 30\nwait 3\npress MainMenuHandler.PlayBtn\nwait 1\ndump " +
               run.path("covered.json") + "\nwait 4.5\npress Advert.Close\nwait 6\ndump " + run.path("after.json") +
               "\nquit\n");
    LoopbackHttpServer server(200, R"({"PlayBtnInt":"true"})");
    auto r = run.start({"--headless", "--fixed-step", "60", "--ads-config-url", server.url()});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const auto covered = run.readJson("covered.json");
    EXPECT_EQ(covered["ads"]["fullScreen"], "interstitial");
    EXPECT_EQ(covered["timeScale"].get<double>(), 0.0);
    EXPECT_EQ(covered["scene"], "Loading");  // the scene change went ahead underneath
    const auto after = run.readJson("after.json");
    // fullScreen is null when nothing covers the game, while interstitialsShown keeps its count
    // after the close.
    EXPECT_TRUE(after["ads"]["fullScreen"].is_null());
    EXPECT_EQ(after["ads"]["interstitialsShown"], 1);
    EXPECT_EQ(after["timeScale"].get<double>(), 1.0);
    EXPECT_EQ(after["scene"], "ModSelection");  // the loading bar ran on once the advert closed
}

TEST(AdsProgram, NoFillMeansNoAdverts) {
    e2e::GameRun run;
    run.script("until scene MainMenu 30\nwait 3\npress MainMenuHandler.PlayBtn\nwait 1\ndump " + run.path("d.json") +
               "\nquit\n");
    // An empty document turns no switch off, so the fill of 0 is what keeps the adverts away. The
    // count of 0 below shows that none came and went before the dump either.
    LoopbackHttpServer server(200, "{}");
    auto r = run.start({"--headless", "--fixed-step", "60", "--ad-fill", "0", "--ads-config-url", server.url()});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const auto d = run.readJson("d.json");
    EXPECT_FALSE(d["ads"]["bannerVisible"].get<bool>());
    EXPECT_TRUE(d["ads"]["fullScreen"].is_null());
    EXPECT_EQ(d["ads"]["interstitialsShown"], 0);
}

TEST(AdsProgram, ReturningToTheForegroundShowsTheAppOpenAdvert) {
    e2e::GameRun run;
    // Three dumps follow the advert: away must show none, back must show it half a second after
    // the return, and closed must find the clock running again.
    run.script("until scene MainMenu 30\nwait 1\nbackground\nwait 0.5\ndump " + run.path("away.json") +
               "\nforeground\nwait 0.5\ndump " + run.path("back.json") +
               "\nwait 3\npress Advert.Close\nwait 0.5\ndump " + run.path("closed.json") + "\nquit\n");
    LoopbackHttpServer server(200, "{}");
    auto r = run.start({"--headless", "--fixed-step", "60", "--ads-config-url", server.url()});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const auto away = run.readJson("away.json");
    EXPECT_TRUE(away["ads"]["fullScreen"].is_null()) << "nothing is shown on the way to the background";
    EXPECT_EQ(away["ads"]["appOpenShown"], 0);
    const auto back = run.readJson("back.json");
    EXPECT_EQ(back["ads"]["fullScreen"], "appOpen");
    EXPECT_EQ(back["ads"]["appOpenShown"], 1);
    EXPECT_EQ(back["timeScale"].get<double>(), 0.0);
    const auto closed = run.readJson("closed.json");
    EXPECT_TRUE(closed["ads"]["fullScreen"].is_null());
    EXPECT_EQ(closed["timeScale"].get<double>(), 1.0);
}

TEST(AdsProgram, ASilentConfigurationServerHoldsUpNoFrame) {
    LoopbackHttpServer server(200, "", LoopbackHttpServer::Mode::NeverAnswer);
    e2e::GameRun run;
    run.script("wait 0.5\ndump " + run.path("early.json") + "\nquit\n");
    // Real time: the download's 4 s time-out has not run out when the dump is written.
    auto r = run.start({"--headless", "--ads-config-url", server.url()});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    // The request did reach the server, so the missing answer is what the program is waiting for.
    EXPECT_EQ(server.requests(), 1);
    const auto early = run.readJson("early.json");
    ASSERT_TRUE(early.is_object());
    EXPECT_EQ(early["scene"], "Start");
    bool waiting = false, failed = false;
    // One matching line anywhere in the log is enough to set a flag, whatever follows it.
    for (const auto& line : early["log"]) {
        const std::string text = line.get<std::string>();
        waiting |= text.find("the networks start once the configuration is in") != std::string::npos;
        failed |= text.find("Ads config: download failed") != std::string::npos;
    }
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(failed);  // the frames ran while the download was still on its way
    // The networks wait for the configuration, so they must still be off half a second in.
    EXPECT_FALSE(early["ads"]["networkAInitialized"].get<bool>());
}
