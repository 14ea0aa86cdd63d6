// Every screen and panel a player reads, from the first loading screen to a mode's last level
// won, at 4:3 to 21:9 with the banners filling and without: the state dump's "layoutFaults"
// (every shown text inside the window and its box with a margin, off the other texts and the
// buttons) is empty in each. The full-screen adverts are switched off by the remote
// configuration: they cover everything by design, until closed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_run.h"
#include "tests/support/loopback_http_server.h"

using testsupport::LoopbackHttpServer;

namespace {

// A level's objective panel, given time to read.
std::string toLevel(int index) { return e2e::toLevelScript(index) + "wait 1\n"; }

// The dumps of the walk, in order, and the script that takes them.
struct Walk {
    std::vector<std::string> dumps;
    std::string script;
};

Walk walk(const e2e::GameRun& run) {
    Walk w;
    auto d = [&](const std::string& name) {
        w.dumps.push_back(name);
        return "wait 0.3\ndump " + run.path(name) + "\n";
    };
    std::string& s = w.script;
    s = "wait 4\n" + d("start.json") + "until scene MainMenu 20\nwait 0.5\n" + d("main.json");
    s += "press MainMenuHandler.OpenSettingsBtn\n" + d("settings.json");
    for (int page = 1; page < 5; ++page)
        s += "press SettingsPanel.ShowTab " + std::to_string(page) + "\n" +
             d("settings" + std::to_string(page) + ".json");
    s += "press MainMenuHandler.CloseSettingsBtn\nwait 0.3\npress MainMenuHandler.OpenInfoBtn\n" + d("info.json") +
         "press MainMenuHandler.CloseInfoBtn\nwait 0.3\npress MainMenuHandler.ExitButtonClick\n" + d("exit.json") +
         "press MainMenuHandler.NoBtn\nwait 0.3\npress MainMenuHandler.PlayBtn\nwait 0.5\n" + d("loading.json") +
         "until scene ModSelection 20\n" + d("mode.json") +
         "press ModHandler.SelectMod 0\nuntil scene LevelSelection 10\n" + d("levels.json") +
         "press LevelHandler.BackBtn\nuntil scene ModSelection 10\npress ModHandler.BackBtn\n";
    // Level 3: the longest objective, its hint, a code paper on the HUD, the van and the keypad.
    s += toLevel(2) + d("objective.json") +
         "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
         "until active Player 5\n" +
         d("hud.json") + "press UIManager.OpenHintPanel\n" + d("hint.json") +
         "press UIManager.CloseHintPanel\n"
         "goto Bed 60\n"
         "aim Furniture/Bed/Pillow\n" +
         d("spot.json") + "press RemovePillow.OnPillowRemoveClick\nwait 3.5\n" + d("paper.json");
    // Every other search spot's button, each with its own label, and the papers found on the HUD.
    const std::pair<std::string, std::string> spots[] = {{"Drawers", "openDraw.OnDrawOpenBtn"},
                                                         {"Fridge", "openFidgeDoor.OpenFridgeDoorOnClick"},
                                                         {"CupBoard", "OpenCupBoardDoor.OnCupBoardOpenBtn"},
                                                         {"WoodenBox", "OpenWoodenBOx.OpenWoodenBoxOnClick"}};
    for (const auto& [spot, search] : spots)
        s += "goto Furniture/" + spot + " 60\naim Furniture/" + spot + "\n" + d("spot_" + spot + ".json") + "press " +
             search + "\nwait 3.5\n";
    s += d("papers.json");
    s += "goto SausageVan 60\n" + d("van.json") +
         "press LockSystem.OpenPinPanel\n"
         "press LockSystem.SetCode 7\n" +
         d("keypad.json") + "press LockSystem.OKbtn\n" + d("wrong_code.json") +
         "press LockSystem.SetCode 7\n"
         "press LockSystem.SetCode 4\n"
         "press LockSystem.SetCode 1\n"
         "press LockSystem.SetCode 0\n"
         "press LockSystem.OKbtn\n"
         "wait 3\n"
         "goto SausageVan/HotDog 10\n" +
         d("free_friend.json") + "press UIManager.PauseBtn\n" + d("pause.json") + "press SettingsPanel.Open\n" +
         d("pause_settings.json") +
         "press SettingsPanel.Close\n"
         "press UIManager.MainMenuBtn\n";
    // Level 1 runs out of time: the continue offer, declined, and the failed panel.
    s += toLevel(0) + d("objective1.json") +
         "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
         "until active WatchVideoPanel 15\n" +
         d("watch.json") + "press UIManager.NoThanks\n" + d("failed.json") + "press UIManager.MainMenuBtn\n";
    // Level 15, the mode's last, won at once: the complete panel says the mode is finished.
    s += toLevel(14) + d("objective15.json") +
         "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
         "until active LevelCompletePanel 10\n" +
         d("finished.json") + "press UIManager.MainMenuBtn\n";
    // Every other level's objective, and its HUD once play (after any opening shot) begins.
    for (int index = 1; index < 14; ++index) {
        if (index == 2) continue;
        const std::string n = std::to_string(index + 1);
        s += toLevel(index) + d("objective" + n + ".json") +
             "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
             "wait 7\n" +
             d("hud" + n + ".json") + "press UIManager.PauseBtn\npress UIManager.MainMenuBtn\n";
    }
    s += "quit\n";
    return w;
}

struct Shape {
    const char* window;
    bool adverts;
};

class TextFit : public ::testing::TestWithParam<Shape> {};

TEST_P(TextFit, EveryTextOfEveryScreenFitsItsBoxAndTheWindow) {
    const Shape shape = GetParam();
    e2e::GameRun run;
    run.writeLevelTable([](nlohmann::json& table) {
        table["levels"][0]["LevelTime"] = 5;
        table["levels"][14]["Win"] = "goal";
        table["levels"][14].erase("Spawn");
        table["levels"][14]["PlayerPos"] = "Goals/Gate";
        table["levels"][14]["ThingsToActive"] = {"Goals/Gate"};
        table["levels"][14]["Sausages"] = nlohmann::json::array();
        table["levels"][14]["EndCutCam"] = nullptr;
    });
    run.openLevels(14, 0);
    const Walk w = walk(run);
    run.script(w.script);
    const std::string noFullScreen =
        R"({"PlayBtnInt":"false","LevelBtnInt":"false","CompleteInt":"false","FailInt":"false",)"
        R"("PauseBtnInt":"false","HomeBtnInt":"false","ExitBtnInt":"false","AppOpen":"false"})";
    LoopbackHttpServer server(200, noFullScreen);
    auto r = run.start({"--headless", "--fixed-step", "60", "--window", shape.window, "--ad-fill",
                        shape.adverts ? "1" : "0", "--ad-latency", "0.2", "--ads-config-url", server.url()},
                       400);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    for (const std::string& name : w.dumps) {
        const nlohmann::json dump = run.readJson(name);
        ASSERT_TRUE(dump.is_object()) << name;
        ASSERT_TRUE(dump.contains("layoutFaults")) << name;
        int texts = 0;
        for (const auto& [path, t] : dump["texts"].items()) texts += !t.get<std::string>().empty();
        EXPECT_GT(texts, 0) << name << ": nothing to read";
        for (const auto& fault : dump["layoutFaults"])
            ADD_FAILURE() << name << " at " << shape.window << (shape.adverts ? " with adverts: " : ": ")
                          << fault.get<std::string>();
    }
    // The walk reached what it set out to show: each search spot's button, ...
    for (const std::string& name : w.dumps) {
        if (name.rfind("spot", 0) != 0) continue;
        bool offered = false;
        const nlohmann::json dump = run.readJson(name);
        for (const auto& b : dump["buttons"])
            offered |= b["visible"].get<bool>() && b["path"].get<std::string>().rfind("MainPanel/HUD/Actions/", 0) == 0;
        EXPECT_TRUE(offered) << name << ": no search button up";
    }
    const nlohmann::json paper = run.readJson("paper.json");
    EXPECT_TRUE(paper["objects"]["MainPanel/HUD/Papers/PillowPaper"]["active"].get<bool>());
    EXPECT_TRUE(run.readJson("keypad.json")["objects"]["MainPanel/HUD/PinPanel"]["active"].get<bool>());
    EXPECT_TRUE(run.readJson("failed.json")["objects"]["Panels/LevelFailed"]["active"].get<bool>());
    EXPECT_TRUE(run.readJson("finished.json")["objects"]["Panels/LevelCompletePanel"]["active"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextFit,
                         ::testing::Values(Shape{"1024x768", false}, Shape{"1024x768", true}, Shape{"1280x720", false},
                                           Shape{"1280x720", true}, Shape{"2400x1080", false}, Shape{"2400x1080", true},
                                           Shape{"2520x1080", false}, Shape{"2520x1080", true}),
                         [](const auto& info) {
                             return std::string(info.param.window) + (info.param.adverts ? "_adverts" : "_none");
                         });

}  // namespace
