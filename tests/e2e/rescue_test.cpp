// Rescue levels played as a player plays them, the whole program headless: walk to each search
// spot and press its button, walk to the van, type the paper's code on the keypad and free the
// friend, five times, until the level-complete panel opens. A second rescue level in the same run
// is won the same way: the search chain starts afresh with each level.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

const std::vector<std::string> kHeadless{"--headless", "--fixed-step", "60", "--ad-fill", "0"};

void unlockEverything(e2e::GameRun& run) {
    nlohmann::json prefs;
    prefs["GameData"] =
        R"({"LevelCompletedM0":14,"LevelCompletedM1":14,"Coins":0,"TotalScores":0,"PlayerName":"","SetPlayerName":false,"FirstTime":false})";
    run.writePrefs(prefs);
}

// From the main menu to the first frame of play of a normal-mode level.
std::string toLevel(int index) {
    return "press MainMenuHandler.PlayBtn\n"
           "until scene ModSelection 30\n"
           "press ModHandler.SelectMod 0\n"
           "until scene LevelSelection 30\n"
           "press LevelHandler.ChangeLevel " +
           std::to_string(index) +
           "\n"
           "until scene GamePlay 60\n"
           "press SatrtVideoHandler.Skip\n"
           "until active ObjectivePanel 10\n"
           "wait 1.5\n"
           "press ObjectiveHandler.ObjectPannelOKBtnClick\n"
           "until active Player 10\n";
}

struct Step {
    const char* spot;     // what goto walks to
    const char* binding;  // the spot's button
    const char* code;
};
constexpr Step kChain[] = {
    {"Bed", "RemovePillow.OnPillowRemoveClick", "7410"},
    {"Drawers", "openDraw.OnDrawOpenBtn", "8264"},
    {"Fridge", "openFidgeDoor.OpenFridgeDoorOnClick", "5093"},
    {"CupBoard", "OpenCupBoardDoor.OnCupBoardOpenBtn", "3851"},
    {"WoodenBox", "OpenWoodenBOx.OpenWoodenBoxOnClick", "1738"},
};

// Every paper in turn: search, walk to the van, open the keypad, type, OK, free the friend.
std::string playChain(const std::string& dumpPrefix, const e2e::GameRun& run) {
    std::string s;
    int i = 0;
    for (const Step& step : kChain) {
        s += std::string("goto ") + step.spot + " 60\n";
        s += std::string("press ") + step.binding + "\n";
        s += "goto SausageVan 60\n";
        s += "press LockSystem.OpenPinPanel\n";
        for (const char* d = step.code; *d; ++d) s += std::string("press LockSystem.SetCode ") + *d + "\n";
        s += "press LockSystem.OKbtn\n";
        s += "wait 0.8\n";  // the doors swing open and the captive shows
        s += "press LockSystem.ActiveFriend\n";
        if (i == 0) s += "dump " + run.path(dumpPrefix + "first.json") + "\n";
        s += "wait 2.5\n";  // the rescue shot, then the doors close
        ++i;
    }
    return s;
}

bool logHas(const nlohmann::json& dump, const std::string& line) {
    for (const auto& l : dump["log"])
        if (l.get<std::string>() == line) return true;
    return false;
}

int logCount(const nlohmann::json& dump, const std::string& line) {
    int n = 0;
    for (const auto& l : dump["log"]) n += l.get<std::string>() == line;
    return n;
}

TEST(Rescue, TwoRescueLevelsInOneRunAreWonByFindingThePapersAndTypingTheirCodes) {
    e2e::GameRun run;
    unlockEverything(run);
    run.script("until scene MainMenu 15\n" + toLevel(2) + playChain("a_", run) +
               "until active LevelCompletePanel 40\n"
               "dump " +
               run.path("won1.json") +
               "\n"
               "press UIManager.MainMenuBtn\n"
               "until scene MainMenu 30\n" +
               toLevel(4) + playChain("b_", run) +
               "until active LevelCompletePanel 40\n"
               "dump " +
               run.path("won2.json") + "\nquit\n");
    const e2e::RunResult r = run.start(kHeadless, 600);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    // The first rescue: the keypad closed on the right code, the rescue camera on, friend 0 out.
    const nlohmann::json first = run.readJson("a_first.json");
    EXPECT_FALSE(first["objects"]["MainPanel/HUD/PinPanel"]["active"].get<bool>());
    EXPECT_TRUE(first["objects"]["SausageVan/OnPlayerFreeCam"]["active"].get<bool>());
    EXPECT_TRUE(first["objects"]["SausageVan/Friends0"]["active"].get<bool>());
    EXPECT_FALSE(first["objects"]["SausageVan/Friends1"]["active"].get<bool>());
    EXPECT_TRUE(logHas(first, "True False False False False"));
    EXPECT_TRUE(logHas(first, "Friend 1 azad hua"));

    for (const char* name : {"won1.json", "won2.json"}) {
        SCOPED_TRACE(name);
        const nlohmann::json won = run.readJson(name);
        EXPECT_EQ(won["scene"], "GamePlay");
        EXPECT_TRUE(won["objects"]["Panels/LevelCompletePanel"]["active"].get<bool>());
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(won["objects"]["SausageVan/Friends" + std::to_string(i)]["active"].get<bool>()) << i;
        EXPECT_FALSE(logHas(won, "Friend azad nhi hua"));
    }
    // Each level freed its own five: in the second, the wooden box was offered again.
    const nlohmann::json second = run.readJson("won2.json");
    EXPECT_EQ(logCount(second, "4Friend active hua"), 2);
    EXPECT_EQ(logCount(second, "Friend 1 azad hua"), 2);
    const std::string progress = run.prefs()["GameData"].get<std::string>();
    EXPECT_NE(progress.find("\"LevelCompletedM0\":14"), std::string::npos);
}

// The keypad's shade covers the whole window whatever its shape, not only the HUD's box.
TEST(Rescue, TheKeypadShadesTheWholeWindowAtEveryShape) {
    for (const char* window : {"2400x1080", "1024x768"}) {
        SCOPED_TRACE(window);
        e2e::GameRun run;
        unlockEverything(run);
        run.script("until scene MainMenu 15\n" + toLevel(2) +
                   "goto Bed 60\n"
                   "press RemovePillow.OnPillowRemoveClick\n"
                   "goto SausageVan 60\n"
                   "press LockSystem.OpenPinPanel\n"
                   "wait 0.2\n"
                   "dump " +
                   run.path("keypad.json") + "\nquit\n");
        const e2e::RunResult r =
            run.start({"--headless", "--fixed-step", "60", "--ad-fill", "0", "--window", window}, 300);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const nlohmann::json dump = run.readJson("keypad.json");
        const auto& shade = dump["rects"]["MainPanel/HUD/PinPanel"];
        ASSERT_TRUE(shade.is_array()) << "the keypad is not open";
        const int w = std::stoi(window), h = std::stoi(std::string(window).substr(std::string(window).find('x') + 1));
        EXPECT_LE(shade[0].get<double>(), 0.0);
        EXPECT_LE(shade[1].get<double>(), 0.0);
        EXPECT_GE(shade[0].get<double>() + shade[2].get<double>(), w);
        EXPECT_GE(shade[1].get<double>() + shade[3].get<double>(), h);
    }
}

}  // namespace
