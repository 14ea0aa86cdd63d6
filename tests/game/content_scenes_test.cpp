// The shipped scenes, driven in-process through real taps on their buttons: every screen is
// wired, its buttons can be reached by a finger, and the panels cover what lies behind them.
#include <gtest/gtest.h>

#include <iostream>

#include "content/game_scenes.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_manager.h"
#include "game/menus/level_handler.h"
#include "game/menus/main_menu_handler.h"
#include "game/monetization/ad_settings.h"
#include "tests/support/game_world.h"

namespace {

class ShippedGame : public GameWorld {
public:
    ShippedGame() {
        // No advert fills: a full-screen advert would cover the menus these tests walk through.
        AdMediation::adSettings().fillOverride = 0.0;
        eng::Screen::setSize(1920, 1080);
        ui = &engine.addSubsystem<eng::UiSystem>();
        registerGameScenes(engine.scenes());
        load(firstSceneName());
    }
    ~ShippedGame() { AdMediation::adSettings().fillOverride.reset(); }
    // A tap through the press command's own on-screen check; false (with the reason logged to
    // the test's output) when it did not reach the one shown button bound to `binding`.
    bool press(const std::string& binding) {
        const eng::CommandResult r = drive.press(binding);
        if (!r.ok) std::cout << "press " << binding << ": " << r.error << "\n";
        frames(2);  // a scene change lands at the end of the first, its controllers start in the second
        return r.ok;
    }
    int clicks() {
        int n = 0;
        for (auto& e : audio->effectsPlayed()) n += e == "GenericButtonClick";
        return n;
    }
    void toMainMenu() {
        seconds(10.2);
        ASSERT_EQ(sceneName(), "MainMenu");
    }
    eng::UiSystem* ui = nullptr;
};

TEST(ShippedScenes, TheFirstSceneOpensTheMainMenuAfterTenSeconds) {
    ShippedGame g;
    EXPECT_EQ(g.sceneName(), "Start");
    g.seconds(9.8);
    EXPECT_EQ(g.sceneName(), "Start");
    g.seconds(0.4);
    EXPECT_EQ(g.sceneName(), "MainMenu");
    EXPECT_EQ(g.audio->musicClip(), "MainMenuClip");
    EXPECT_TRUE(g.audio->musicPlaying());
}

TEST(ShippedScenes, MainMenuPanelsOpenByTapAndCoverTheMenu) {
    ShippedGame g;
    GameData::shared().FirstTime = false;
    GameData::shared().Coins = 1234;
    g.toMainMenu();
    const MainMenuHandler& h = *MainMenuHandler::instance;
    ASSERT_TRUE(h.MainPanel && h.SettingPanel && h.InfoPanel && h.exitPanel && h.musicOn && h.musicOff && h.soundOn &&
                h.soundOff && h.coinsText);
    EXPECT_EQ(h.coinsText->text, "1234");
    EXPECT_EQ(h.coinsText->gameObject().name(), "coinsText");

    ASSERT_TRUE(g.press("MainMenuHandler.OpenSettingsBtn"));
    EXPECT_TRUE(g.active("Canvas/SettingPanel"));
    EXPECT_FALSE(g.press("MainMenuHandler.PlayBtn"));  // hidden with the main panel
    ASSERT_TRUE(g.press("MainMenuHandler.MusicEnable"));
    EXPECT_TRUE(h.musicOff->activeInHierarchy());
    EXPECT_FALSE(SoundManager::instance()->MusicEnabled());
    ASSERT_TRUE(g.press("MainMenuHandler.MusicEnable"));
    ASSERT_TRUE(g.press("MainMenuHandler.CloseSettingsBtn"));
    EXPECT_TRUE(g.active("Canvas/MainPanel"));

    ASSERT_TRUE(g.press("MainMenuHandler.OpenInfoBtn"));
    ASSERT_TRUE(g.press("MainMenuHandler.CloseInfoBtn"));

    ASSERT_TRUE(g.press("MainMenuHandler.ExitButtonClick"));
    EXPECT_TRUE(g.active("Canvas/exitPanel"));
    EXPECT_TRUE(g.active("Canvas/MainPanel"));
    // The shade over the menu takes the tap meant for the play button behind it.
    EXPECT_FALSE(g.press("MainMenuHandler.PlayBtn"));
    EXPECT_EQ(g.sceneName(), "MainMenu");
    ASSERT_TRUE(g.press("MainMenuHandler.NoBtn"));
    EXPECT_FALSE(g.active("Canvas/exitPanel"));
    EXPECT_EQ(g.clicks(), 5);
}

TEST(ShippedScenes, FromPlayToTheLevelThroughModeAndLevelSelection) {
    ShippedGame g;
    g.toMainMenu();
    ASSERT_TRUE(g.press("MainMenuHandler.PlayBtn"));
    EXPECT_EQ(g.sceneName(), "Loading");
    g.seconds(5.1);
    ASSERT_EQ(g.sceneName(), "ModSelection");
    EXPECT_EQ(g.audio->musicClip(), "MainMenuClip");  // the menu music carries on
    ASSERT_TRUE(g.press("ModHandler.SelectMod(1)"));
    ASSERT_EQ(g.sceneName(), "LevelSelection");
    const LevelHandler& h = *LevelHandler::instance;
    ASSERT_EQ(h.lockedLevels.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(h.lockedLevels[i]->name(), "lockedLevels" + std::to_string(i));
        EXPECT_TRUE(h.lockedLevels[i]->activeInHierarchy());
    }
    int before = g.clicks();
    ASSERT_TRUE(g.press("LevelHandler.ChangeLevel(3)"));  // locked: a click and nothing else
    EXPECT_EQ(g.clicks(), before + 1);
    EXPECT_EQ(g.sceneName(), "LevelSelection");
    ASSERT_TRUE(g.press("LevelHandler.ChangeLevel(0)"));
    EXPECT_EQ(g.sceneName(), "Loading");
    // The level loads a step a frame, however many steps its recipe has.
    ASSERT_TRUE(g.drive.runUntil([&g] { return g.sceneName() == "GamePlay"; }, 30.0)) << g.sceneName();
    EXPECT_EQ(GameManager::instance->LevelSelected, 0);
    EXPECT_EQ(GameManager::instance->ModeSelected, 1);
}

TEST(ShippedScenes, BackButtonsLeadBackToTheMainMenu) {
    ShippedGame g;
    GameData::shared().FirstTime = false;
    GameData::shared().LevelCompletedM0 = 2;
    g.toMainMenu();
    GameManager::instance->ChangeScene("ModSelection");
    g.frames(2);
    ASSERT_TRUE(g.press("ModHandler.SelectMod(0)"));
    EXPECT_FALSE(LevelHandler::instance->lockedLevels[1]->activeInHierarchy());
    EXPECT_TRUE(LevelHandler::instance->lockedLevels[2]->activeInHierarchy());
    ASSERT_TRUE(g.press("LevelHandler.BackBtn"));
    EXPECT_EQ(g.sceneName(), "ModSelection");
    ASSERT_TRUE(g.press("ModHandler.BackBtn"));
    EXPECT_EQ(g.sceneName(), "MainMenu");
}

// The how-to-play panel teaches the controls of every way to play, not only the story: touch,
// keyboard and mouse, and gamepad, each with walking, looking and the menus.
TEST(ShippedScenes, HowToPlayShowsTheControlsForTouchKeyboardAndMouseAndGamepad) {
    ShippedGame g;
    g.toMainMenu();
    ASSERT_TRUE(g.press("MainMenuHandler.OpenInfoBtn"));
    std::vector<std::string> shown;
    for (const eng::Text* t : g.engine.findObjectsOfType<eng::Text>())
        if (t->gameObject().path().rfind("Canvas/InfoPanel/", 0) == 0) shown.push_back(t->text);
    auto showsText = [&shown](const std::string& words) {
        for (const std::string& t : shown)
            if (t.find(words) != std::string::npos) return true;
        return false;
    };
    for (const char* words : {"TOUCH", "KEYS", "MOUSE", "GAMEPAD", "W A S D", "left joystick", "left stick",
                              "right stick", "Escape", "Return", "A button", "free your friends"})
        EXPECT_TRUE(showsText(words)) << "the panel does not show \"" << words << "\"";
}

}  // namespace
