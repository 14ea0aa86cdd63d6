// Rescue levels played as a player plays them, the whole program headless: walk to each search
// spot and press its button, walk to the van, type the paper's code on the keypad and free the
// friend, until the level-complete panel opens; in the objective's order, with every paper found
// first, and backwards with wrong tries on the way. A second rescue level in the same run is won
// the same way: the papers found start afresh with each level. The guidance marker, the count
// of friends out and the clock are looked at as the player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/game_run.h"
#include "tests/support/loopback_http_server.h"

using testsupport::LoopbackHttpServer;

namespace {

using e2e::active;
using e2e::kHeadless;
using e2e::logCount;
using e2e::logHas;
using e2e::text;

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

std::string search(const Step& step) { return std::string("goto ") + step.spot + " 60\npress " + step.binding + "\n"; }

// At the van: open the keypad, type the code and press OK.
std::string typeCode(const char* code) {
    std::string s = "goto SausageVan 60\npress LockSystem.OpenPinPanel\n";
    for (const char* d = code; *d; ++d) s += std::string("press LockSystem.SetCode ") + *d + "\n";
    return s + "press LockSystem.OKbtn\n";
}

// A taken code: the doors swing open and the captive shows; free the friend and wait out the shot.
std::string freeFriend(const std::string& dumpDuringShot = "") {
    std::string s = "wait 0.8\npress LockSystem.ActiveFriend\n";
    if (!dumpDuringShot.empty()) s += "wait 0.2\ndump " + dumpDuringShot + "\n";
    return s + "wait 2.5\n";
}

// Every paper in turn: search, walk to the van, open the keypad, type, OK, free the friend.
std::string playChain(const std::string& dumpPrefix, const e2e::GameRun& run) {
    std::string s;
    int i = 0;
    for (const Step& step : kChain) {
        s += search(step) + typeCode(step.code) + freeFriend(i == 0 ? run.path(dumpPrefix + "first.json") : "");
        ++i;
    }
    return s;
}

std::vector<bool> friendsOut(const nlohmann::json& dump) {
    std::vector<bool> out;
    for (int i = 0; i < 5; ++i) out.push_back(active(dump, "SausageVan/Friends" + std::to_string(i)));
    return out;
}

const char* const kPictures[] = {"PillowPaper", "DrawlPaper", "FridgePaper", "CupBoardPaper", "WoodenBoxPaper"};

// The papers pictured on the HUD, in the codes' order.
std::vector<bool> papersShown(const nlohmann::json& dump) {
    std::vector<bool> out;
    for (const char* p : kPictures) out.push_back(active(dump, std::string("MainPanel/HUD/Papers/") + p));
    return out;
}

// The guidance indicators on screen, by the name of what they point at.
std::vector<std::string> indicators(const nlohmann::json& dump) {
    std::vector<std::string> on;
    const std::string container = "WayPointCanvas/WayPoint/";
    for (const auto& [path, o] : dump["objects"].items())
        if (path.rfind(container, 0) == 0 && path.find('/', container.size()) == std::string::npos &&
            o["active"].get<bool>())
            on.push_back(path.substr(container.size()));
    return on;
}

// Whether two window rectangles [x, y, width, height] share no pixel.
bool apart(const nlohmann::json& a, const nlohmann::json& b) {
    auto at = [](const nlohmann::json& r, int i) { return r[i].get<double>(); };
    return at(a, 0) + at(a, 2) <= at(b, 0) || at(b, 0) + at(b, 2) <= at(a, 0) || at(a, 1) + at(a, 3) <= at(b, 1) ||
           at(b, 1) + at(b, 3) <= at(a, 1);
}

TEST(Rescue, TwoRescueLevelsInOneRunAreWonByFindingThePapersAndTypingTheirCodes) {
    e2e::GameRun run;
    run.openLevels();
    run.script(e2e::toPlayScript(2) + playChain("a_", run) +
               "until active LevelCompletePanel 40\n"
               "dump " +
               run.path("won1.json") +
               "\n"
               "press UIManager.MainMenuBtn\n"
               "until scene MainMenu 30\n" +
               e2e::toPlayScript(4) + playChain("b_", run) +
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

// The keys pressed for a code on a keypad that is already open (after a refused one).
std::string typeAgain(const char* code) {
    std::string s;
    for (const char* d = code; *d; ++d) s += std::string("press LockSystem.SetCode ") + *d + "\n";
    return s + "press LockSystem.OKbtn\n";
}

// What level 3's objective asks first: every paper found, then every code typed at the van, each
// freeing its own friend; the level completes with the fifth friend out, not before.
TEST(Rescue, AllPapersFirstThenEveryCodeFreesItsOwnFriend) {
    e2e::GameRun run;
    run.openLevels();
    std::string s = e2e::toPlayScript(2) + "dump " + run.path("start.json") + "\n" +
                    "aim PaperTargets/PillowPaper\nwait 0.1\ndump " + run.path("guided.json") + "\n";
    for (const Step& step : kChain) s += search(step);
    s += "wait 3.5\naim SausageVan\nwait 0.1\ndump " + run.path("found.json") + "\n";
    for (int i = 0; i < 5; ++i) {
        s += typeCode(kChain[i].code) + freeFriend(i == 0 ? run.path("shot.json") : "");
        s += "dump " + run.path("after" + std::to_string(i + 1) + ".json") + "\n";
    }
    s += "until active LevelCompletePanel 40\ndump " + run.path("won.json") + "\nquit\n";
    run.script(s);
    const e2e::RunResult r = run.start(kHeadless, 600);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    // The spawn frame: the level's ten minutes on the clock, no friend out, the pillow pointed at.
    const nlohmann::json start = run.readJson("start.json");
    EXPECT_EQ(text(start, "MainPanel/HUD/TimePlate/TimeText"), "10:00");
    EXPECT_TRUE(active(start, "MainPanel/HUD/FriendsPlate"));
    EXPECT_EQ(text(start, "MainPanel/HUD/FriendsPlate/FriendsText"), "FRIENDS 0/5");
    EXPECT_EQ(indicators(run.readJson("guided.json")), std::vector<std::string>{"PillowPaperMarker"});

    // All five papers in hand, and the marker on the van.
    const nlohmann::json found = run.readJson("found.json");
    EXPECT_EQ(papersShown(found), std::vector<bool>(5, true));
    EXPECT_EQ(indicators(found), std::vector<std::string>{"SausageVanMarker"});
    // Every code in hand can be read: no picture covers another, nor the joystick.
    std::vector<std::string> covered{"PlayerControls/ControlsCanvas/Joystick"};
    for (const char* p : kPictures) covered.push_back(std::string("MainPanel/HUD/Papers/") + p);
    for (size_t i = 0; i < covered.size(); ++i)
        for (size_t k = i + 1; k < covered.size(); ++k) {
            const auto &a = found["rects"][covered[i]], &b = found["rects"][covered[k]];
            ASSERT_TRUE(a.is_array() && b.is_array()) << covered[i] << " " << covered[k];
            EXPECT_TRUE(apart(a, b)) << covered[i] << " covers " << covered[k];
        }

    // The rescue shot shows no marker over it.
    const nlohmann::json shot = run.readJson("shot.json");
    ASSERT_TRUE(active(shot, "SausageVan/OnPlayerFreeCam"));
    EXPECT_EQ(indicators(shot), std::vector<std::string>{});

    EXPECT_TRUE(logHas(run.readJson("after1.json"), "True True True True True")) << "every paper in hand at the van";
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json after = run.readJson("after" + std::to_string(i) + ".json");
        std::vector<bool> out(5, false), shown(5, true);
        for (int k = 0; k < i; ++k) out[k] = true, shown[k] = false;
        EXPECT_EQ(friendsOut(after), out);
        EXPECT_EQ(papersShown(after), shown) << "the papers not used yet stay on the HUD";
        EXPECT_FALSE(active(after, "Panels/LevelCompletePanel"));
        EXPECT_EQ(text(after, "MainPanel/HUD/FriendsPlate/FriendsText"), "FRIENDS " + std::to_string(i) + "/5");
    }
    const nlohmann::json won = run.readJson("won.json");
    EXPECT_EQ(friendsOut(won), std::vector<bool>(5, true));
    EXPECT_FALSE(logHas(won, "Friend azad nhi hua"));
    EXPECT_EQ(logCount(won, "Friend 1 azad hua"), 1);
    EXPECT_EQ(logCount(won, "Friend 2 azad hoo gya"), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(logCount(won, std::to_string(i) + "Friend active hua"), 1) << i;
}

// Backwards, one paper at a time, with the wrong tries a player makes: a code whose paper is still
// hidden, and a code already used. Both are refused as wrong ones and free nobody.
TEST(Rescue, BackwardsWithACodeNotFoundAndACodeUsedTwiceRefused) {
    e2e::GameRun run;
    run.openLevels();
    std::string s = e2e::toPlayScript(2);
    s += search(kChain[4]) + typeCode("7410") + "wait 0.2\ndump " + run.path("notfound.json") + "\n";
    s += typeAgain("1738") + freeFriend() + "aim PaperTargets/PillowPaper\nwait 0.1\ndump " + run.path("box.json") +
         "\n";
    s += search(kChain[3]) + typeCode("1738") + "wait 0.2\ndump " + run.path("twice.json") + "\n";
    s += typeAgain("3851") + freeFriend();
    for (int i = 2; i >= 0; --i) s += search(kChain[i]) + typeCode(kChain[i].code) + freeFriend();
    s += "until active LevelCompletePanel 40\ndump " + run.path("won.json") + "\nquit\n";
    run.script(s);
    const e2e::RunResult r = run.start(kHeadless, 600);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    const std::string display = "MainPanel/HUD/PinPanel/Frame/Window/Display/Code";
    for (const char* name : {"notfound.json", "twice.json"}) {
        SCOPED_TRACE(name);
        const nlohmann::json refused = run.readJson(name);
        EXPECT_EQ(text(refused, display), "CodeError");
        EXPECT_TRUE(active(refused, "MainPanel/HUD/PinPanel")) << "the keypad stays up for another try";
        EXPECT_FALSE(active(refused, "SausageVan/HotDog")) << "the doors stay shut";
    }
    EXPECT_EQ(friendsOut(run.readJson("twice.json")), (std::vector<bool>{false, false, false, false, true}));
    const nlohmann::json box = run.readJson("box.json");
    EXPECT_TRUE(logHas(box, "False False False False True"));
    EXPECT_EQ(friendsOut(box), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_FALSE(active(box, "Panels/LevelCompletePanel"));
    EXPECT_EQ(indicators(box), std::vector<std::string>{"PillowPaperMarker"}) << "on to the next paper";

    const nlohmann::json won = run.readJson("won.json");
    EXPECT_EQ(friendsOut(won), std::vector<bool>(5, true));
    EXPECT_FALSE(logHas(won, "Friend azad nhi hua"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(logCount(won, std::to_string(i) + "Friend active hua"), 1) << i;
}

// The count of friends out sits on the HUD of the rescue levels only, inside the window and clear
// of every other HUD widget and advert, at every shape, with the banners filling and without (the
// full-screen adverts, which cover everything until closed, are switched off).
TEST(Rescue, TheFriendsCountIsClearOfTheRestOfTheHudAtEveryShape) {
    const std::string noFullScreen =
        R"({"PlayBtnInt":"false","LevelBtnInt":"false","CompleteInt":"false","FailInt":"false",)"
        R"("PauseBtnInt":"false","HomeBtnInt":"false","ExitBtnInt":"false","AppOpen":"false"})";
    LoopbackHttpServer server(200, noFullScreen);
    for (const char* window : {"1280x720", "2400x1080", "1024x768"})
        for (const char* fill : {"0", "1"}) {
            SCOPED_TRACE(std::string(window) + " ad-fill " + fill);
            e2e::GameRun run;
            run.openLevels();
            run.script(e2e::toPlayScript(2) + search(kChain[0]) + "wait 3.5\ndump " + run.path("rescue.json") +
                       "\npress UIManager.PauseBtn\npress UIManager.MainMenuBtn\n" + "until scene MainMenu 30\n" +
                       e2e::toPlayScript(0) + "dump " + run.path("goal.json") + "\nquit\n");
            const e2e::RunResult r = run.start({"--headless", "--fixed-step", "60", "--ad-fill", fill, "--ad-latency",
                                                "0.2", "--window", window, "--ads-config-url", server.url()},
                                               300);
            ASSERT_EQ(r.exitCode, 0) << r.stderrText;
            const int w = std::stoi(window),
                      h = std::stoi(std::string(window).substr(std::string(window).find('x') + 1));

            const nlohmann::json dump = run.readJson("rescue.json");
            const std::string plate = "MainPanel/HUD/FriendsPlate";
            ASSERT_TRUE(dump["rects"].contains(plate));
            const auto& f = dump["rects"][plate];
            const double fx = f[0], fy = f[1], fw = f[2], fh = f[3];
            EXPECT_GE(fx, 0.0);
            EXPECT_GE(fy, 0.0);
            EXPECT_LE(fx + fw, w);
            EXPECT_LE(fy + fh, h);
            EXPECT_GE(fh, h * 0.04) << "big enough to read";
            int compared = 0;
            for (const auto& [path, rect] : dump["rects"].items()) {
                const bool hudWidget =
                    path.rfind("MainPanel/HUD/", 0) == 0 && path.rfind(plate, 0) != 0 &&
                    (std::count(path.begin(), path.end(), '/') == 2 || path.rfind("MainPanel/HUD/Papers/", 0) == 0 ||
                     path.rfind("MainPanel/HUD/Actions/", 0) == 0);
                const bool advert = path.rfind("AdvertBanners/", 0) == 0;
                if (!(hudWidget || advert) || path == "MainPanel/HUD/Papers" || path == "MainPanel/HUD/Actions")
                    continue;
                if (rect[2].get<double>() >= w && rect[3].get<double>() >= h) continue;  // over the whole screen
                ++compared;
                EXPECT_TRUE(apart(rect, f)) << path << " overlaps the friends count";
            }
            EXPECT_GE(compared, 5 + (fill[0] == '1')) << "the clock, the level's name, pause, hint, the paper found "
                                                         "and the banner";
            EXPECT_FALSE(run.readJson("goal.json")["rects"].contains(plate)) << "no friends to count on a goal level";
        }
}

// The keypad's shade covers the whole window whatever its shape, not only the HUD's box.
TEST(Rescue, TheKeypadShadesTheWholeWindowAtEveryShape) {
    for (const char* window : {"2400x1080", "1024x768"}) {
        SCOPED_TRACE(window);
        e2e::GameRun run;
        run.openLevels();
        run.script(e2e::toPlayScript(2) +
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
