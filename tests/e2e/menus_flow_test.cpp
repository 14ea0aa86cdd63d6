// The menus as a player meets them, run as the whole program on a fresh data directory:
// first loading, main menu, mode and level selection, the level load, and progress kept across
// launches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/game_run.h"

namespace {

using e2e::kHeadless;
using e2e::logHas;

// Adds up every appearance of the name across all entries, as one analytics entry can carry
// several names. The dump must hold an "analytics" list: indexing a const json does not create a
// missing key.
int countEvents(const nlohmann::json& dump, const std::string& name) {
    int n = 0;
    for (auto& e : dump["analytics"])
        for (auto& nm : e["names"]) n += nm.get<std::string>() == name;
    return n;
}

// Compared between two dumps of one run, so the clicks of earlier presses cancel out.
int clicks(const nlohmann::json& dump) { return e2e::effectCount(dump, "GenericButtonClick"); }

// The one object whose path ends with `/name`.
nlohmann::json objectNamed(const nlohmann::json& dump, const std::string& name) {
    // Stays null when nothing matches. The callers' `["active"].get<bool>()` then throws a json
    // type error, which gtest reports as a failure of the test.
    nlohmann::json found;
    for (auto& [path, obj] : dump["objects"].items()) {
        // The slash is part of the comparison, so "Level1" finds "Canvas/Level1" (13 characters,
        // compared from index 6) but not a name that merely ends in "Level1". The size check comes
        // first because the unsigned subtraction would wrap on a shorter path and make compare
        // throw.
        if (path == name || (path.size() > name.size() &&
                             path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0)) {
            // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
            // returns a value. After a duplicate the loop goes on and the last match is returned.
            EXPECT_TRUE(found.is_null()) << "two objects named " << name;
            found = obj;
        }
    }
    return found;
}

// Looser than objectNamed: any path with this ending matches and the first one wins. A caller that
// wants a whole object name therefore passes the slash too, as in "/coinsText".
std::string textOf(const nlohmann::json& dump, const std::string& name) {
    for (auto& [path, t] : dump["texts"].items())
        if (path.size() >= name.size() && path.compare(path.size() - name.size(), std::string::npos, name) == 0)
            return t.get<std::string>();
    // A marker instead of an empty string, so a failed comparison tells a missing text from a
    // blank one.
    return "<none>";
}

TEST(MenusFlow, FirstLaunchThroughTheMenusToTheLevelAndACleanQuit) {
    e2e::GameRun run;
    // One process plays the whole script, and the dumps are read only after it has exited. The
    // waits bracket the loading screen: dumps 0.1 s and 4.8 s after the Play press must both still
    // show it, and mode selection has one more second to appear.
    run.script(
        "until scene MainMenu 15\n"
        "dump " +
        run.path("menu.json") +
        "\n"
        "wait 0.2\n"
        "dump " +
        run.path("menu2.json") +
        "\n"
        "press MainMenuHandler.PlayBtn\n"
        "wait 0.1\n"
        "dump " +
        run.path("loading.json") +
        "\n"
        "wait 4.7\n"
        "dump " +
        run.path("loading2.json") +
        "\n"
        "until scene ModSelection 1\n"
        "wait 0.05\n"
        "dump " +
        run.path("mode.json") +
        "\n"
        "press ModHandler.SelectMod 1\n"
        "until scene LevelSelection 1\n"
        "wait 0.1\n"
        "dump " +
        run.path("levels.json") +
        "\n"
        "press LevelHandler.ChangeLevel 3\n"
        "wait 0.5\n"
        "dump " +
        run.path("locked.json") +
        "\n"
        "press LevelHandler.ChangeLevel 0\n"
        "until scene Loading 1\n"
        "dump " +
        run.path("levelLoading.json") +
        "\n"
        "until scene GamePlay 5\n"
        "wait 0.1\n"
        "dump " +
        run.path("gameplay.json") +
        "\n"
        "press SatrtVideoHandler.Skip\n"
        "until active ObjectivePanel 5\n"
        "dump " +
        run.path("objective.json") +
        "\n"
        "quit\n");
    auto r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    auto menu = run.readJson("menu.json");
    EXPECT_NEAR(menu["gameTime"].get<double>(), 10.0, 0.1);  // the main menu opens ten seconds after launch
    EXPECT_TRUE(logHas(menu, "No GameData Found"));

    auto menu2 = run.readJson("menu2.json");
    EXPECT_EQ(countEvents(menu2, "First_Loading"), 1);
    EXPECT_EQ(countEvents(menu2, "Main_Menu"), 1);
    // The preference holds JSON as text inside a string, so it needs a second parse. Only the
    // screens visited so far are flagged, which is why ModeSelection is still false here.
    auto flags = nlohmann::json::parse(menu2["prefs"]["AnalyticsData"].get<std::string>());
    EXPECT_TRUE(flags["FirstLoading"].get<bool>());
    EXPECT_TRUE(flags["MainMenu"].get<bool>());
    EXPECT_FALSE(flags["ModeSelection"].get<bool>());
    EXPECT_EQ(textOf(menu2, "/coinsText"), "0");
    EXPECT_EQ(menu2["sound"]["music"], "MainMenuClip");

    auto loading = run.readJson("loading.json");
    EXPECT_EQ(loading["scene"], "Loading");
    EXPECT_EQ(run.readJson("loading2.json")["scene"], "Loading");
    auto mode = run.readJson("mode.json");
    // The first dump is 0.1 s after the press and the second 0.05 s after the new scene opens, so
    // a five-second load measures 5.0 - 0.1 + 0.05 = 4.95.
    double barSeconds = mode["gameTime"].get<double>() - loading["gameTime"].get<double>();
    EXPECT_NEAR(barSeconds, 4.95, 0.15);  // five seconds after the press
    EXPECT_EQ(countEvents(mode, "Mode_Selection"), 1);

    auto levels = run.readJson("levels.json");
    EXPECT_TRUE(objectNamed(levels, "Level1")["active"].get<bool>());
    // The first level has no lock object, so lockedLevels0 belongs to level 2 and lockedLevels13
    // to level 15. With nothing completed all of them are up.
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(objectNamed(levels, "lockedLevels" + std::to_string(i))["active"].get<bool>()) << i;

    // Index 3 is level 4, still locked: the press makes its click sound, but half a second later
    // the scene has not changed.
    auto locked = run.readJson("locked.json");
    EXPECT_EQ(locked["scene"], "LevelSelection");
    EXPECT_EQ(clicks(locked), clicks(levels) + 1);

    EXPECT_EQ(run.readJson("levelLoading.json")["scene"], "Loading");
    auto gameplay = run.readJson("gameplay.json");
    EXPECT_EQ(gameplay["scene"], "GamePlay");
    // Measured on the game clock, and it includes the script's own 0.1 s wait after the scene
    // opens.
    EXPECT_LT(gameplay["gameTime"].get<double>() - run.readJson("levelLoading.json")["gameTime"].get<double>(), 1.0);
    // The chosen level and mode head the objective panel the level opens with.
    EXPECT_EQ(textOf(run.readJson("objective.json"), "ObjectivePanel/Window/Heading"), "LEVEL 1  -  HARD");

    // The clean quit stored the progress record in its stored form, with the 250 coins the level's
    // start credits.
    auto prefs = run.prefs();
    ASSERT_TRUE(prefs.is_object());
    // Compared as text, so the order of the keys and the absence of spaces count as well as the
    // values.
    EXPECT_EQ(
        prefs["GameData"],
        R"({"LevelCompletedM0":0,"LevelCompletedM1":0,"Coins":250,"TotalScores":0,"PlayerName":"","SetPlayerName":false,"FirstTime":false})");
}

TEST(MenusFlow, ASecondLaunchKeepsTheProgressAndSendsNoScreenEventAgain) {
    e2e::GameRun run;
    // This run stores the preferences, including the record of which screen events were sent. The
    // next launch relies on that record.
    run.script("until scene MainMenu 15\nwait 0.2\nquit\n");
    ASSERT_EQ(run.start(kHeadless).exitCode, 0);
    auto prefs = run.prefs();
    ASSERT_TRUE(prefs.is_object());
    // The player's progress as a later build would find it.
    const std::string progress =
        R"({"LevelCompletedM0":3,"LevelCompletedM1":1,"Coins":750,"TotalScores":0,"PlayerName":"","SetPlayerName":false,"FirstTime":false})";
    prefs["GameData"] = progress;
    // Written between the two launches, while no game is running. Only GameData is replaced; the
    // analytics flags from the first run stay, so First_Loading and Main_Menu are not sent again
    // below.
    run.writePrefs(prefs);

    run.script(
        "until scene MainMenu 15\nwait 0.2\n"
        "press MainMenuHandler.PlayBtn\nuntil scene ModSelection 7\n"
        "press ModHandler.SelectMod 0\nuntil scene LevelSelection 1\nwait 0.1\n"
        "dump " +
        run.path("second.json") + "\nquit\n");
    auto r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto d = run.readJson("second.json");
    EXPECT_EQ(textOf(d, "/coinsText"), "750");
    EXPECT_FALSE(logHas(d, "No GameData Found"));
    EXPECT_EQ(countEvents(d, "First_Loading"), 0);
    EXPECT_EQ(countEvents(d, "Main_Menu"), 0);
    EXPECT_EQ(countEvents(d, "Level_Selection"), 1);  // first visit on this installation
    // Mode 0 reads LevelCompletedM0, which is 3: locks 0 to 2 are gone and levels 1 to 4 are open.
    // Had the other mode's count of 1 been used, locks 1 and 2 would still be up.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(objectNamed(d, "lockedLevels" + std::to_string(i))["active"].get<bool>(), i >= 3) << i;
    // Browsing the menus and quitting must leave the record unchanged to the letter.
    EXPECT_EQ(run.prefs()["GameData"], progress);
}

// A run without a window never starts the desktop's opener, even with an address configured and
// an opener on PATH: the log says which address would have opened.
TEST(MenusFlow, AHeadlessRunLogsTheLinkInsteadOfStartingABrowser) {
    e2e::GameRun run;
    const std::string bin = run.path("bin"), marker = run.path("opener-ran");
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\ntouch '" << marker << "'\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because the pointer from getenv may not survive the setenv that
    // follows.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    run.script(
        "until scene MainMenu 15\npress MainMenuHandler.RateUsBtn\npress MainMenuHandler.PrivacyPolicyBtn\n"
        "wait 1\ndump " +
        run.path("links.json") + "\nquit\n");
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), {"--rate-url", "https://example.org/rate", "--privacy-url", "https://example.org/p"});
    // PATH is put back straight after this call and before the assertion, which could leave the
    // test early and carry the changed PATH into later tests.
    auto r = run.start(args);
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto d = run.readJson("links.json");
    EXPECT_TRUE(logHas(d, "OpenUrl: headless run, not starting a browser for https://example.org/rate"));
    EXPECT_TRUE(logHas(d, "OpenUrl: headless run, not starting a browser for https://example.org/p"));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the desktop's opener was started";
}

// The settings file's addresses stand unless the command line gives one; an empty one there clears
// the file's, and the button then says the link is not available.
TEST(MenusFlow, AnEmptyAddressOnTheCommandLineClearsTheSettingsFilesOne) {
    e2e::GameRun run;
    std::ofstream(run.dataDir() + "/settings.json")
        << R"({"rateUsUrl":"https://example.org/file-rate","privacyPolicyUrl":"https://example.org/file-p"})";
    run.script(
        "until scene MainMenu 15\npress MainMenuHandler.RateUsBtn\npress MainMenuHandler.PrivacyPolicyBtn\n"
        "wait 0.2\ndump " +
        run.path("links.json") + "\nquit\n");
    std::vector<std::string> args = kHeadless;
    // Only the privacy address is given, so one run covers both cases: the rate address still
    // comes from the file, while the empty argument overrides the file's privacy address.
    args.insert(args.end(), {"--privacy-url", ""});
    auto r = run.start(args);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto d = run.readJson("links.json");
    EXPECT_TRUE(logHas(d, "OpenUrl: headless run, not starting a browser for https://example.org/file-rate"));
    EXPECT_TRUE(logHas(d, "Privacy policy: no address configured"));
    // Searches every log line, so the cleared address may not turn up in any other message either.
    // "file-rate" does not contain "file-p" and cannot trip this.
    for (auto& l : d["log"]) EXPECT_EQ(l.get<std::string>().find("file-p"), std::string::npos) << l;
    EXPECT_TRUE(objectNamed(d, "linkNotice")["active"].get<bool>());
    EXPECT_EQ(textOf(d, "linkNotice/Label"), "Link not available");
}

// A minimised game is silent, as a phone game is: the menu music holds while the application is
// in the background and goes on when it returns.
TEST(MenusFlow, TheMusicHoldsInTheBackgroundAndGoesOnAtReturn) {
    e2e::GameRun run;
    // The middle dump is taken between background and foreground, so the script keeps running
    // while the application is away.
    run.script("until scene MainMenu 15\nwait 0.3\ndump " + run.path("before.json") + "\nbackground\nwait 0.5\ndump " +
               run.path("away.json") + "\nforeground\nwait 0.3\ndump " + run.path("back.json") + "\nquit\n");
    auto r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const struct {
        const char* dump;
        bool playing;
    } cases[] = {{"before.json", true}, {"away.json", false}, {"back.json", true}};
    for (const auto& c : cases) {
        auto d = run.readJson(c.dump);
        EXPECT_EQ(d["sound"]["musicPlaying"].get<bool>(), c.playing) << c.dump;
        // The clip's name stays set even while nothing plays, which shows the music is held rather
        // than unloaded.
        EXPECT_EQ(d["sound"]["music"], "MainMenuClip") << c.dump;
    }
}

}  // namespace
