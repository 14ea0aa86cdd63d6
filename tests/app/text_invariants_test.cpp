// The texts invariant on a small UI: a label that fits passes, one whose lines spill out of its
// box or whose box runs off the window is reported, once however many frames it lasts.
#include "app/text_invariants.h"

#include <gtest/gtest.h>

#include "app/invariant_log.h"
#include "engine/scene/screen.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

class TextInvariantsTest : public uitest::UiFixture {
protected:
    TextInvariantsTest() {
        eng::Screen::setSize(1280, 720);
        eng::GameObject& c = canvas("Canvas");
        box = &widget("Box", c, {0.5f, 0.5f}, {240.0f, 60.0f});
        label = &box->addComponent<eng::Text>();
        label->fontSize = 30.0f;
        label->alignment = eng::TextAlign::MiddleCenter;
        label->text = "NO THANKS";
    }
    size_t check() {
        engine.runFrame(1.0f / 60);
        checks.afterFrame(ui.layoutNow());
        return log.count();
    }

    eng::GameObject* box = nullptr;
    eng::Text* label = nullptr;
    app::InvariantLog log;
    app::TextInvariants checks{log};
};

TEST_F(TextInvariantsTest, ALabelThatFitsItsBoxPasses) {
    EXPECT_EQ(check(), 0u);
    label->text = "";  // nothing drawn, nothing to fit
    EXPECT_EQ(check(), 0u);
}

TEST_F(TextInvariantsTest, LinesThatSpillOutOfTheBoxAreReportedOnce) {
    label->text = "Search the bed, the drawers, the fridge, the cupboard and the wooden box for code papers";
    EXPECT_EQ(check(), 1u);
    EXPECT_EQ(check(), 1u);  // the same fault in the next frame is the same report
    EXPECT_NE(log.first().find("invariant broken: texts: Canvas/Box \"Search the bed"), std::string::npos)
        << log.first();
    EXPECT_NE(log.first().find("runs out of its box"), std::string::npos) << log.first();
    EXPECT_NE(log.first().find("at 1280x720"), std::string::npos) << log.first();
    // Without breaking, one long line runs out sideways.
    label->wrap = false;
    label->text = "ONE LINE FAR TOO LONG FOR ITS BUTTON";
    EXPECT_EQ(check(), 2u);
}

TEST_F(TextInvariantsTest, ATextThatFitsItsBoxButRunsOffTheWindowIsReported) {
    box->getComponent<eng::RectTransform>()->place({1.0f, 0.5f}, {240.0f, 60.0f}, {60.0f, 0.0f});
    EXPECT_EQ(check(), 1u);
    EXPECT_NE(log.first().find("runs off the window"), std::string::npos) << log.first();
}

}  // namespace
