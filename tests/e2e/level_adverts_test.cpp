// Every gameplay panel with the adverts filling, at the shipped advert positions and at several
// window shapes: no banner or big banner covers a HUD or panel button or a panel's text. The
// full-screen formats are switched off by the remote configuration here (they cover everything
// by design, until closed); the banners and big banners stay on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_run.h"
#include "tests/support/loopback_http_server.h"

using testsupport::LoopbackHttpServer;

namespace {

struct Rect {
    double x, y, w, h;
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

Rect rectOf(const nlohmann::json& r) { return {r[0], r[1], r[2], r[3]}; }

std::vector<Rect> adverts(const nlohmann::json& dump) {
    std::vector<Rect> out;
    // The banner canvas's children: "AdvertBanners/AdvertBanner1", "AdvertBanners/AdvertBigBanner1".
    const std::string canvas = "AdvertBanners/";
    for (const auto& [path, r] : dump["rects"].items())
        if (path.rfind(canvas, 0) == 0 && path.find('/', canvas.size()) == std::string::npos) out.push_back(rectOf(r));
    return out;
}

// Every shown button under `prefix`, and every text of the panel, must be clear of the adverts.
void expectClear(const nlohmann::json& dump, const std::string& prefix, const std::string& what, bool bigBanner) {
    ASSERT_TRUE(dump.is_object()) << what;
    EXPECT_TRUE(dump["ads"]["bannerVisible"].get<bool>()) << what << ": the banner should be up";
    // During play (the HUD, the objective, the hint, the continue offer) the loading screen's big
    // banner is gone; the pause and end panels bring one of their own.
    EXPECT_EQ(dump["ads"]["bigBannerVisible"].get<bool>(), bigBanner) << what << ": the big banner";
    const std::vector<Rect> ads = adverts(dump);
    ASSERT_FALSE(ads.empty()) << what;
    int checked = 0;
    for (const auto& b : dump["buttons"]) {
        const std::string path = b["path"];
        if (path.rfind(prefix, 0) != 0 || !b["visible"].get<bool>() || !dump["rects"].contains(path)) continue;
        ++checked;
        for (const Rect& ad : ads) EXPECT_FALSE(rectOf(dump["rects"][path]).overlaps(ad)) << what << ": " << path;
    }
    for (const auto& [path, t] : dump["texts"].items()) {
        if (path.rfind(prefix, 0) != 0 || !dump["rects"].contains(path) || t.get<std::string>().empty()) continue;
        for (const Rect& ad : ads) EXPECT_FALSE(rectOf(dump["rects"][path]).overlaps(ad)) << what << ": " << path;
    }
    EXPECT_GT(checked, 0) << what << ": no button shown";
}

// The movement controls (the stick and the run button are touch areas, not buttons) stay clear
// of the adverts and of every HUD button shown.
void expectControlsClear(const nlohmann::json& dump, const std::string& what) {
    std::vector<Rect> others = adverts(dump);
    for (const auto& b : dump["buttons"]) {
        const std::string path = b["path"];
        if (path.rfind("MainPanel/HUD/", 0) == 0 && b["visible"].get<bool>() && dump["rects"].contains(path))
            others.push_back(rectOf(dump["rects"][path]));
    }
    for (const char* path : {"PlayerControls/ControlsCanvas/Joystick", "PlayerControls/ControlsCanvas/RunButton"}) {
        ASSERT_TRUE(dump["rects"].contains(path)) << what << ": " << path;
        for (const Rect& o : others) EXPECT_FALSE(rectOf(dump["rects"][path]).overlaps(o)) << what << ": " << path;
    }
}

std::string toLevel(int index) { return e2e::toLevelScript(index) + "wait 1\n"; }

class GameplayPanelsWithAdverts : public ::testing::TestWithParam<const char*> {};

TEST_P(GameplayPanelsWithAdverts, NoAdvertCoversAButtonOrAPanelsText) {
    e2e::GameRun run;
    // Level 1 runs out of time in 8 s; level 2 is won the moment it starts (its spawn point is
    // inside the gate's goal). Level 3 shows a search spot's button, the van's and the keypad;
    // level 9 starts with the gun drawn, its fire button up.
    run.writeLevelTable([](nlohmann::json& table) {
        table["levels"][0]["LevelTime"] = 8;
        table["levels"][1].erase("Spawn");
        table["levels"][1]["PlayerPos"] = "Goals/Gate";
        table["levels"][1]["ThingsToActive"] = {"Goals/Gate"};
    });
    run.openLevels(14, 0);
    run.script(toLevel(0) + run.dump("objective.json") +
               "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
               "wait 1\n" +
               run.dump("hud.json") +
               "press UIManager.OpenHintPanel\n"
               "wait 0.5\n" +
               run.dump("hint.json") +
               "press UIManager.CloseHintPanel\n"
               "press UIManager.PauseBtn\n"
               "wait 1\n" +
               run.dump("pause.json") +
               "press SettingsPanel.Open\n"
               "wait 0.5\n" +
               run.dump("settings.json") +
               "press SettingsPanel.ShowTab 3\n"
               "wait 0.2\n" +
               run.dump("settings_controls.json") +
               "press SettingsPanel.Close\n"
               "press UIManager.ResumeBtn\n"
               "until active WatchVideoPanel 10\n"
               "wait 0.5\n" +
               run.dump("watch.json") +
               "press UIManager.NoThanks\n"
               "wait 1\n" +
               run.dump("failed.json") + "press UIManager.MainMenuBtn\n" + toLevel(1) +
               "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
               "until active LevelCompletePanel 5\n"
               "wait 1\n" +
               run.dump("complete.json") + "press UIManager.MainMenuBtn\n" + toLevel(2) +
               "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
               "until active Player 5\n"
               "goto Bed 60\n"
               "wait 0.5\n" +
               run.dump("spot.json") +
               "press RemovePillow.OnPillowRemoveClick\n"
               "goto SausageVan 60\n"
               "wait 0.5\n" +
               run.dump("van.json") +
               "press LockSystem.OpenPinPanel\n"
               "press LockSystem.SetCode 7\n"
               "wait 0.5\n" +
               run.dump("keypad.json") + "press LockSystem.ClosePinPanel\n" + "press UIManager.PauseBtn\n" +
               "wait 0.5\n"
               "press UIManager.MainMenuBtn\n" +
               toLevel(8) +
               "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
               "until active Player 5\n"
               "wait 1\n" +
               run.dump("gun.json") + "quit\n");
    const std::string all = R"({"PlayBtnInt":"false","LevelBtnInt":"false","CompleteInt":"false","FailInt":"false",)"
                            R"("PauseBtnInt":"false","HomeBtnInt":"false","ExitBtnInt":"false","AppOpen":"false"})";
    LoopbackHttpServer server(200, all);
    auto r = run.start({"--headless", "--fixed-step", "60", "--ad-fill", "1", "--ad-latency", "0.2", "--window",
                        GetParam(), "--ads-config-url", server.url()},
                       400);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    expectClear(run.readJson("objective.json"), "Panels/ObjectivePanel", "objective", false);
    expectClear(run.readJson("hud.json"), "MainPanel/HUD", "HUD", false);
    expectControlsClear(run.readJson("hud.json"), "HUD");
    expectClear(run.readJson("hint.json"), "Panels/HintPanel", "hint", false);
    expectClear(run.readJson("pause.json"), "Panels/PausePanel", "pause", true);
    expectClear(run.readJson("settings.json"), "Panels/SettingsPanel", "settings", true);
    expectClear(run.readJson("settings_controls.json"), "Panels/SettingsPanel", "settings", true);
    expectClear(run.readJson("watch.json"), "Panels/WatchVideoPanel", "watch video", false);
    expectClear(run.readJson("failed.json"), "Panels/LevelFailed", "failed", true);
    expectClear(run.readJson("complete.json"), "Panels/LevelCompletePanel", "complete", true);
    expectClear(run.readJson("spot.json"), "MainPanel/HUD/Actions", "search spot", false);
    expectClear(run.readJson("van.json"), "MainPanel/HUD", "van", false);
    expectClear(run.readJson("keypad.json"), "MainPanel/HUD/PinPanel", "keypad", false);
    const nlohmann::json gun = run.readJson("gun.json");
    expectClear(gun, "MainPanel/HUD", "gun", false);
    expectControlsClear(gun, "gun");
    bool fireUp = false;
    for (const auto& b : gun["buttons"]) fireUp |= b["binding"] == "PlayerManager.ShootButtonClick" && b["visible"];
    EXPECT_TRUE(fireUp) << "level 9 starts with the gun drawn";
}

INSTANTIATE_TEST_SUITE_P(Windows, GameplayPanelsWithAdverts, ::testing::Values("1280x720", "1024x768", "2400x1080"));

}  // namespace
