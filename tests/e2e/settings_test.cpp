// The player's settings through the whole program: set in the main menu's panel (by keys with
// the focus, and by its buttons), the game quit and started again on the same data directory:
// each value shown as it was left, in the menu and from the pause panel, and in force in play.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_run.h"

namespace {

using e2e::active;
using e2e::entry;
using e2e::kHeadless;
using e2e::text;

// Only stops a hung run: a sanitizer build on a busy machine plays a level slowly.
constexpr int kRunSeconds = 300;

std::string tapKey(const std::string& key) { return "key " + key + " down\nwait 0.05\nkey " + key + " up\nwait 0.1\n"; }

const std::string kMenuCard = "Canvas/SettingPanel/Card/";
const std::string kPlayCard = "Panels/SettingsPanel/Card/";
const std::string kSensitivity = "LookPage/SENSITIVITYRow/Slider/Value";
const std::string kLeftHandedOn = "ControlsPage/LEFTHANDEDRow/ToggleBtn/Face/On";

TEST(Settings, ValuesSetInTheMenuAreShownAndInForceAfterTheGameIsStartedAgain) {
    e2e::GameRun run;
    // The look page by keys: the focus goes to the first tab, along the tabs and down onto the
    // sensitivity slider, which two presses of the right arrow move up by two steps. Then the
    // buttons of the controls and picture pages.
    std::string first =
        "until scene MainMenu 20\nwait 0.5\npress MainMenuHandler.OpenSettingsBtn\nwait 0.2\n"
        "press SettingsPanel.ShowTab 1\nwait 0.2\n";
    for (const char* k : {"right", "right", "right", "right", "down", "right", "right"}) first += tapKey(k);
    first += run.dump("stepped.json") +
             "press SettingsPanel.ShowTab 3\nwait 0.2\n"
             "press SettingsPanel.Toggle 9\n"  // left-handed
             "press SettingsPanel.ShowTab 2\nwait 0.2\n"
             "press SettingsPanel.Toggle 6\n"  // the frame rate shown
             "press SettingsPanel.SetQuality 0\n"
             "wait 0.2\n" +
             run.dump("set.json") + "quit\n";
    auto r = run.script(first).start(kHeadless, kRunSeconds);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const auto stepped = run.readJson("stepped.json");
    EXPECT_EQ(text(stepped, kMenuCard + kSensitivity), "1.2x");
    const auto stored = run.prefs();
    EXPECT_EQ(stored.value("look_sensitivity_key", ""), "1.2");
    EXPECT_EQ(stored.value("left_handed_key", ""), "True");
    EXPECT_EQ(stored.value("show_frame_rate_key", ""), "True");
    EXPECT_EQ(stored.value("picture_quality_key", ""), "Low");

    // Started again: shown in the menu, and in force in a level, where the pause panel's settings
    // show the same.
    const std::string second = "until scene MainMenu 20\nwait 1\n" + run.dump("menu.json") +
                               "press MainMenuHandler.OpenSettingsBtn\nwait 0.2\npress SettingsPanel.ShowTab 3\n"
                               "wait 0.2\n" +
                               run.dump("menu_settings.json") +
                               "press MainMenuHandler.CloseSettingsBtn\nwait 0.2\n"
                               "press MainMenuHandler.PlayBtn\nuntil scene ModSelection 7\n"
                               "press ModHandler.SelectMod 0\nuntil scene LevelSelection 3\n"
                               "press LevelHandler.ChangeLevel 0\nuntil scene GamePlay 30\nwait 0.2\n"
                               "press SatrtVideoHandler.Skip\nuntil active ObjectivePanel 5\nwait 1\n"
                               "press ObjectiveHandler.ObjectPannelOKBtnClick\nwait 1\n" +
                               run.dump("play.json") +
                               "press UIManager.PauseBtn\nwait 0.5\npress SettingsPanel.Open\n" +
                               "wait 0.2\npress SettingsPanel.ShowTab 1\nwait 0.2\n" + run.dump("pause_settings.json") +
                               "press SettingsPanel.Close\nwait 0.2\n" + run.dump("closed.json") + "quit\n";
    r = run.script(second).start(kHeadless, kRunSeconds);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    const auto menu = run.readJson("menu.json");
    EXPECT_NE(text(menu, "PlayerSettingsManager/SettingsOverlay/FrameRate/Text").find("FPS"), std::string::npos)
        << "the frame rate shows from the start";
    const auto menuSettings = run.readJson("menu_settings.json");
    EXPECT_EQ(text(menuSettings, kMenuCard + kSensitivity), "<none>") << "only the page asked for is shown";
    EXPECT_TRUE(active(menuSettings, kMenuCard + kLeftHandedOn));

    const auto play = run.readJson("play.json");
    const auto stick = entry(play, "rects", "PlayerControls/ControlsCanvas/Joystick");
    const auto canvas = entry(play, "rects", "PlayerControls/ControlsCanvas");
    ASSERT_TRUE(stick.is_array() && canvas.is_array()) << "the controls are shown in play";
    const double width = canvas[2].get<double>();
    EXPECT_GT(stick[0].get<double>(), width / 2) << "left-handed: the joystick on the right";

    const auto paused = run.readJson("pause_settings.json");
    EXPECT_EQ(text(paused, kPlayCard + kSensitivity), "1.2x");
    EXPECT_TRUE(active(paused, "Panels/PausePanel")) << "the settings open over the pause panel";
    const auto closed = run.readJson("closed.json");
    EXPECT_FALSE(active(closed, "Panels/SettingsPanel"));
    EXPECT_TRUE(active(closed, "Panels/PausePanel")) << "and close back to it";
}

}  // namespace
