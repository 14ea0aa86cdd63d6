// The shipped menus' button labels break only between words: a word wider than its button
// ("CONTROLS" on a settings tab) would be split over two lines mid-word.
#include <gtest/gtest.h>

#include <sstream>

#include "content/game_scenes.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/monetization/ad_settings.h"
#include "tests/support/game_world.h"

namespace {

// Walks the registered game scenes at 1920x1080 and measures the words on their buttons. Tests
// drive it by binding name through press, then call expectLabelsFit on whatever screen is showing.
class ShippedMenus : public GameWorld {
public:
    ShippedMenus() {
        AdMediation::adSettings().fillOverride = 0.0;  // no advert over the screens
        eng::Screen::setSize(1920, 1080);
        engine.addSubsystem<eng::UiSystem>();
        registerGameScenes(engine.scenes());
        load(firstSceneName());
    }
    // The advert settings are shared beyond this fixture, so the override is dropped here;
    // otherwise later tests in the same process would run with a fill of 0.
    ~ShippedMenus() { AdMediation::adSettings().fillOverride.reset(); }

    // A negative arg means the binding is pressed without an argument, so 0 is a real argument:
    // page 0 and mode 0 both reach the handler.
    void press(const std::string& binding, double arg = -1.0) {
        const eng::CommandResult r = arg < 0.0 ? drive.press(binding) : drive.press(binding, arg);
        ASSERT_TRUE(r.ok) << binding << ": " << r.error;
        frames(2);
    }

    // Every word of every shown button label fits the label's width at the label's size.
    void expectLabelsFit(const std::string& where) {
        SCOPED_TRACE(where);
        int labels = 0;
        for (const eng::Text* t : engine.findObjectsOfType<eng::Text>()) {
            if (!t->gameObject().activeInHierarchy() || t->text.empty()) continue;
            bool onButton = false;
            // The search starts at the parent, so a label counts when a button sits anywhere above
            // it.
            for (const eng::GameObject* go = t->gameObject().parent(); go && !onButton; go = go->parent())
                onButton = go->getComponent<eng::Button>() != nullptr;
            const auto* rt = t->gameObject().getComponent<eng::RectTransform>();
            if (!onButton || !rt) continue;
            ++labels;
            // The window rect is in pixels while the font size is in canvas units, so the width is
            // divided by the scale: 300 pixels at scale 2 leave 150 units for a word.
            const float width = rt->windowRect().size().x / rt->canvasScale();
            std::istringstream words(t->text);
            for (std::string word; words >> word;) {
                const float need = eng::Text::measure(word, t->fontSize, t->style).x;
                // A width of zero would pass the comparison below for any word, so a missing font
                // has to stop the check.
                ASSERT_GT(need, 0.0f) << "no font to measure with";
                EXPECT_LE(need, width) << t->gameObject().path() << ": \"" << word << "\" is split";
            }
        }
        // Without this a screen that showed no button labels would pass with nothing measured.
        EXPECT_GT(labels, 0);
    }
};

TEST(MenuLabels, NoButtonLabelBreaksInsideAWord) {
    ShippedMenus g;
    g.seconds(10.2);
    ASSERT_EQ(g.sceneName(), "MainMenu");
    g.expectLabelsFit("main menu");
    g.press("MainMenuHandler.OpenSettingsBtn");
    for (int page = 0; page < 5; ++page) {
        g.press("SettingsPanel.ShowTab", page);
        g.expectLabelsFit("settings page " + std::to_string(page));
    }
    g.press("MainMenuHandler.CloseSettingsBtn");
    g.press("MainMenuHandler.ExitButtonClick");
    g.expectLabelsFit("exit panel");
    g.press("MainMenuHandler.NoBtn");
    g.press("MainMenuHandler.PlayBtn");
    // The wait ends as soon as the scene arrives and gives up after 900 frames; the assertion
    // after it tells the two apart.
    for (int i = 0; i < 900 && g.sceneName() != "ModSelection"; ++i) g.frames(1);
    ASSERT_EQ(g.sceneName(), "ModSelection");
    g.expectLabelsFit("mode selection");
    g.press("ModHandler.SelectMod", 0);
    for (int i = 0; i < 900 && g.sceneName() != "LevelSelection"; ++i) g.frames(1);
    ASSERT_EQ(g.sceneName(), "LevelSelection");
    g.expectLabelsFit("level selection");
}

}  // namespace
