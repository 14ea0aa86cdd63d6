/*
 * Checks the main menu, mode selection and level selection handlers in small hand-built scenes. A
 * test boots the persistent objects, sets any progress or mode it needs, opens a scene by name and
 * calls the handler's button methods directly, then reads back panels, clicks, log lines and the
 * scene name. Progress lives in the shared GameData and the selected mode in the game manager, so
 * both have to be set before the scene that reads them is opened. Scene changes show only after
 * frames have run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtx/quaternion.hpp>
#include <thread>

#include "engine/platform/open_url.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/audio_clips_source.h"
#include "game/menus/level_handler.h"
#include "game/menus/main_menu_handler.h"
#include "game/menus/mod_handler.h"
#include "tests/support/core_world.h"

namespace {

// A short constant signal under a given name; the tests recognise music and effects by that name,
// not by their samples.
eng::AudioClipPtr clip(const std::string& name) {
    return std::make_shared<eng::AudioClip>(name, 1, std::vector<float>(4410, 0.1f));
}

// Registers cut-down menu scenes whose object names match the handler fields, so that a test can
// ask for a panel with active("MainPanel"). Each scene is built by its own function, which wires
// the handler's references by hand.
class MenuWorld : public CoreWorld {
public:
    MenuWorld() {
        scene("Boot", [this](eng::Scene& s) {
            addPersistentCore(s, sink);
            // The catalogue rides on the persistent game manager's object, as in the game.
            auto& catalogue = s.root("GameManager")->addComponent<AudioClipsSource>();
            catalogue.MainMenuClip = clip("MainMenuClip");
            catalogue.GenericButtonClick = clip("GenericButtonClick");
        });
        scene("MainMenu", [](eng::Scene& s) {
            auto& h = s.create("MainMenuHandler").addComponent<MainMenuHandler>();
            h.Gdata = &GameData::shared();
            // Sets the starting visibility as well as the name. The on switches start shown and
            // the off switches hidden, so a visible musicOff can only be the handler's doing.
            auto panel = [&s](const char* name, bool on) {
                auto& go = s.create(name);
                go.setActive(on);
                return eng::Ref<eng::GameObject>(go);
            };
            h.MainPanel = panel("MainPanel", true);
            h.SettingPanel = panel("SettingPanel", false);
            h.InfoPanel = panel("InfoPanel", false);
            h.exitPanel = panel("exitPanel", false);
            h.musicOn = panel("musicOn", true);
            h.musicOff = panel("musicOff", false);
            h.soundOn = panel("soundOn", true);
            h.soundOff = panel("soundOff", false);
            h.coinsText = &s.create("coinsText").addComponent<eng::Text>();
            // One web address and one file address, so that the link tests have a link that may
            // open and one that must be refused.
            h.RateUsAndriod = "https://example.com/rate";
            h.privacyPolicy = "file:///etc/passwd";
            h.linkNotice = panel("linkNotice", false);
        });
        scene("LevelSelection", [](eng::Scene& s) {
            auto& h = s.create("LevelHandler").addComponent<LevelHandler>();
            h.Gdata = &GameData::shared();
            // Overlay i covers level index i + 1, since level 0 has none: pressing locked level 3
            // concerns lockedLevels2.
            for (int i = 0; i < 14; ++i) {
                auto& overlay = s.create("lockedLevels" + std::to_string(i));
                // The padlock is a child of its overlay, so it can turn by itself and be found as
                // "lockedLevels2/Padlock".
                s.create("Padlock", &overlay);
                h.lockedLevels.emplace_back(overlay);
            }
            h.coinsText = &s.create("coinsText").addComponent<eng::Text>();
        });
        scene("ModSelection", [](eng::Scene& s) {
            auto& h = s.create("ModHandler").addComponent<ModHandler>();
            h.Gdata = &GameData::shared();
            auto& btn = s.create("hardModeBtn").addComponent<eng::Button>();
            // Starts disabled so that a test finding it enabled knows the handler did it.
            btn.interactable = false;
            h.hardModeBtn = &btn;
            h.coinsText = &s.create("coinsText").addComponent<eng::Text>();
        });
        scene("Loading", [](eng::Scene& s) { s.create("Bar"); });
    }
    // Boots only when there is no game manager yet. A test that has to set progress or a mode
    // first calls boot itself, and this then leaves those values alone. The two frames let the
    // requested change happen and the new scene run.
    void open(const std::string& name) {
        if (!GameManager::instance) boot();
        gm().ChangeScene(name);
        frames(2);
    }
    // Counts the click among the effects played so far and never resets, so a test that wants the
    // clicks of one press compares the count before and after.
    int clicks() {
        int n = 0;
        for (auto& e : audio->effectsPlayed()) n += e == "GenericButtonClick";
        return n;
    }
};

TEST(MainMenu, StartShowsCoinsStartsMusicAndReportsTheScreen) {
    MenuWorld w;
    w.boot();
    GameData::shared().Coins = 750;
    w.open("MainMenu");
    EXPECT_EQ(MainMenuHandler::instance->coinsText->text, "750");
    EXPECT_EQ(w.audio->musicClip(), "MainMenuClip");
    // Exactly one event: opening the menu reports the screen, and booting reports nothing of its
    // own.
    ASSERT_EQ(w.sink.events.size(), 1u);
    EXPECT_EQ(w.sink.events[0].names[0], "Main_Menu");
}

TEST(MainMenu, SwitchesShowTheRealSoundStateOnTheNextVisit) {
    MenuWorld w;
    w.open("MainMenu");
    MainMenuHandler::instance->MusicEnable();
    EXPECT_TRUE(w.active("musicOff"));
    EXPECT_FALSE(w.active("musicOn"));
    EXPECT_EQ(w.countLog("Music StatusFalse"), 1);
    MainMenuHandler::instance->EffectsEnable();
    // The shorter text matches both the True and the False line, so a count still at 1 shows that
    // the effects switch added neither.
    EXPECT_EQ(w.countLog("Music Status"), 1);  // the effects switch never logs
    // Leaving and coming back builds a new handler and new panels in their starting state, so what
    // is shown afterwards has to come from the sound manager.
    w.open("Loading");
    w.open("MainMenu");
    // Music stays off, and the switch says so.
    EXPECT_FALSE(MainMenuHandler::instance->musicStatus);
    EXPECT_FALSE(MainMenuHandler::instance->effectStatus);
    EXPECT_TRUE(w.active("musicOff"));
    EXPECT_TRUE(w.active("soundOff"));
    EXPECT_FALSE(SoundManager::instance()->musicChannel()->isPlaying());
    MainMenuHandler::instance->MusicEnable();  // one press turns it back on
    EXPECT_TRUE(SoundManager::instance()->MusicEnabled());
    EXPECT_TRUE(w.active("musicOn"));
    EXPECT_EQ(w.countLog("Music StatusTrue"), 1);
}

TEST(MainMenu, PanelsOpenAndCloseWithAClick) {
    MenuWorld w;
    w.open("MainMenu");
    auto& h = *MainMenuHandler::instance;
    h.OpenSettingsBtn();
    EXPECT_FALSE(w.active("MainPanel"));
    EXPECT_TRUE(w.active("SettingPanel"));
    h.CloseSettingsBtn();
    h.OpenInfoBtn();
    EXPECT_TRUE(w.active("InfoPanel"));
    h.CloseInfoBtn();
    EXPECT_TRUE(w.active("MainPanel"));
    h.ExitButtonClick();
    EXPECT_TRUE(w.active("exitPanel"));
    EXPECT_TRUE(w.active("MainPanel"));  // the confirmation opens over the main panel
    h.NoBtn();
    EXPECT_FALSE(w.active("exitPanel"));
    // The five are settings opened and closed, info opened and closed, and the exit button.
    EXPECT_EQ(w.clicks(), 5);  // no has no click
    h.yesBtn();
    EXPECT_TRUE(w.engine.quitRequested());
}

TEST(MainMenu, PlayGoesToLoadingOnTheWayToModeSelection) {
    MenuWorld w;
    w.open("MainMenu");
    MainMenuHandler::instance->PlayBtn();
    EXPECT_TRUE(w.gm().MmToLevelLoading);
    // The flag is set by the press itself, but the scene changes only when a frame runs.
    w.frames(1);
    EXPECT_EQ(w.sceneName(), "Loading");
}

TEST(MainMenu, LinksOpenOnlyWebAddresses) {
    MenuWorld w;
    std::vector<std::string> opened;
    // The recording launcher takes the place of the real one, so no browser starts. The call hands
    // back the launcher it replaced, which must be put back for the tests that follow.
    auto previous = eng::setUrlLauncher([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    w.open("MainMenu");
    MainMenuHandler::instance->RateUsBtn();
    MainMenuHandler::instance->PrivacyPolicyBtn();  // a file: address is refused
    MainMenuHandler::instance->RateUsAndriod.clear();
    MainMenuHandler::instance->RateUsBtn();
    eng::setUrlLauncher(previous);
    // Three presses leave one address: the first opens, the file address is refused and the
    // cleared one has nothing to open.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/rate"});
    EXPECT_EQ(w.clicks(), 0);
}

// A link that cannot open tells the player so: no address, a refused address, or a browser that
// fails after it was started (its own messages kept out of the game's output); the notice goes
// away on its own.
TEST(MainMenu, ALinkThatCannotOpenShowsANotice) {
    MenuWorld w;
    // Reports success without opening anything, so a notice in this first part comes from the
    // handler's own checks of the address.
    auto previous = eng::setUrlLauncher([](const std::string&) { return true; });
    w.open("MainMenu");
    MainMenuHandler& h = *MainMenuHandler::instance;
    h.RateUsBtn();
    EXPECT_FALSE(w.active("linkNotice"));  // opened: nothing to say

    h.RateUsAndriod.clear();
    h.RateUsBtn();
    EXPECT_TRUE(w.active("linkNotice"));
    EXPECT_TRUE(eng::Log::contains("Rate us: no address configured"));
    // The extra 0.2 s takes the clock past the end of the notice, so the check does not fall on
    // the boundary.
    w.seconds(MainMenuHandler::kLinkNoticeSeconds + 0.2);
    EXPECT_FALSE(w.active("linkNotice"));

    h.PrivacyPolicyBtn();  // a file: address is refused
    EXPECT_TRUE(w.active("linkNotice"));
    w.seconds(MainMenuHandler::kLinkNoticeSeconds + 0.2);
    EXPECT_FALSE(w.active("linkNotice"));

    // The desktop's opener, found on PATH, starts and then fails as it does with no browser.
    const auto dir = std::filesystem::temp_directory_path() / ("br-no-browser-" + std::to_string(::getpid()));
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\necho 'xdg-open: no method available' >&2\nexit 3\n";
    // The script needs its execute permission, or the search through PATH would not run it.
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    // getenv returns null when PATH is not set, and a std::string must not be built from null.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    // An empty launcher selects the built-in one, which looks for xdg-open on PATH and so finds
    // the script placed first there.
    eng::setUrlLauncher({});
    h.RateUsAndriod = "https://example.com/rate";
    testing::internal::CaptureStderr();  // the opener inherits this descriptor unless it is silenced
    h.RateUsBtn();
    // The opener is a real process and runs in real time, so each frame is followed by a real
    // pause of 5 ms; frames alone could all pass before it exits.
    for (int i = 0; i < 6000 && !w.active("linkNotice"); ++i) {  // until the reaper reports, up to 30 s
        w.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string gameStderr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gameStderr.find("no method available"), std::string::npos) << "the opener's own error reached stderr";
    ::setenv("PATH", oldPath.c_str(), 1);
    // The launcher, PATH and the directory are restored before the last checks, so the process is
    // left as it was found whatever those say.
    eng::setUrlLauncher(previous);
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(w.active("linkNotice"));
    EXPECT_TRUE(eng::Log::contains("Link: the browser could not be started"));
}

// A press on a locked level shakes its padlock (and only that one), which settles where it began.
TEST(LevelSelection, ALockedLevelShakesItsPadlock) {
    MenuWorld w;
    w.open("LevelSelection");
    // Reads how far the padlock is turned from rest, in degrees, whichever axis it turns about.
    auto angle = [&w](int overlay) {
        glm::quat q =
            w.engine.findPath("lockedLevels" + std::to_string(overlay) + "/Padlock")->transform().localRotation();
        return glm::degrees(glm::angle(q));
    };
    LevelHandler::instance->ChangeLevel(3);
    w.seconds(0.1);
    EXPECT_GT(angle(2), 1.0f);
    EXPECT_FLOAT_EQ(angle(1), 0.0f);
    // A second press in mid-shake must not take the tilted angle as the resting one, or the
    // padlock would settle crooked.
    LevelHandler::instance->ChangeLevel(3);  // again while it shakes
    w.seconds(LevelHandler::kPadlockShakeSeconds + 0.1);
    EXPECT_NEAR(angle(2), 0.0f, 0.01f);
    EXPECT_EQ(w.sceneName(), "LevelSelection");
    // A refused press still clicks, so two presses give two clicks.
    EXPECT_EQ(w.clicks(), 2);
}

// One row of progress: m0 and m1 are the completed counts of modes 0 and 1, and mode is the one
// selected when the scene opens.
struct GateCase {
    int mode, m0, m1;
    int hiddenOverlays;     // overlays 0..n-1 hidden, the rest shown
    std::vector<int> open;  // level indices that pass the gate
    std::vector<int> refused;
};

class LevelGate : public ::testing::TestWithParam<GateCase> {};

// The overlays are drawn from the selected mode's count alone, while the gate looks at both
// counts, so a level can look locked and still open.
TEST_P(LevelGate, OverlaysFollowTheSelectedModeAndTheGateBothModes) {
    const GateCase& c = GetParam();
    MenuWorld w;
    w.boot();
    GameData::shared().LevelCompletedM0 = c.m0;
    GameData::shared().LevelCompletedM1 = c.m1;
    w.gm().ModeSelected = c.mode;
    w.open("LevelSelection");
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(w.active("lockedLevels" + std::to_string(i)), i >= c.hiddenOverlays) << "overlay " << i;
    // Refused levels are tried first because they leave the scene in place; each press adds one
    // click and changes nothing else.
    for (int level : c.refused) {
        int before = w.clicks();
        LevelHandler::instance->ChangeLevel(level);
        w.frames(1);
        EXPECT_EQ(w.clicks(), before + 1);
        EXPECT_EQ(w.sceneName(), "LevelSelection") << "level " << level;
    }
    for (int level : c.open) {
        // A level that opens leaves the selection scene, so the scene is opened afresh for each
        // one. The chosen level is stored at once and the scene follows a frame later.
        w.open("LevelSelection");
        LevelHandler::instance->ChangeLevel(level);
        EXPECT_EQ(w.gm().LevelSelected, level);
        w.frames(1);
        EXPECT_EQ(w.sceneName(), "Loading") << "level " << level;
    }
}

// In these rows a level passes when its index is no higher than the larger of the two counts: 5
// and 0 let level 5 in and refuse 6, while 2 and 14 let 14 in. Hidden overlays equal the selected
// mode's count, held at the 14 that exist, so 40 completed hides 14.
INSTANTIATE_TEST_SUITE_P(Cases, LevelGate,
                         ::testing::Values(GateCase{0, 0, 0, 0, {0}, {1, 14}}, GateCase{1, 0, 0, 0, {0}, {1}},
                                           GateCase{1, 5, 0, 0, {3, 5}, {6}},  // hard shown locked, normal opens
                                           GateCase{0, 5, 0, 5, {5}, {6}}, GateCase{1, 2, 14, 14, {14}, {}},
                                           GateCase{0, 40, 0, 14, {14}, {}}));  // beyond the overlays

// Three levels completed in mode 0 hide overlays 0 to 2 there, while mode 1 has no progress and
// shows overlay 0 again. The handler therefore has to draw from the mode picked on this visit, not
// from the one before.
TEST(LevelSelection, ReturningAndPickingTheOtherModeRedrawsTheOverlays) {
    MenuWorld w;
    w.boot();
    GameData::shared().LevelCompletedM0 = 3;
    w.open("ModSelection");
    EXPECT_TRUE(ModHandler::instance->hardModeBtn->interactable);
    ModHandler::instance->SelectMod(0);
    w.frames(2);
    EXPECT_FALSE(w.active("lockedLevels2"));
    LevelHandler::instance->BackBtn();
    w.frames(2);
    ASSERT_EQ(w.sceneName(), "ModSelection");
    ModHandler::instance->SelectMod(1);
    w.frames(2);
    EXPECT_EQ(w.gm().ModeSelected, 1);
    EXPECT_TRUE(w.active("lockedLevels0"));
    // One click each for the first mode, the way back and the second mode.
    EXPECT_EQ(w.clicks(), 3);
}

}  // namespace
