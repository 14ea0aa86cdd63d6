// The reading check on small screens built for it: a text that fits its card passes and one that
// spills over is named, as are texts on top of each other and a text crowding a button; a card
// turned by a shake is judged in its own frame, and what lies under a panel's shade is not
// compared with the panel.
#include "game/level/layout_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

class LayoutCheck : public uitest::UiFixture {
protected:
    // A card with a backing image at the window's centre.
    eng::GameObject& card(eng::GameObject& parent, glm::vec2 size) {
        auto& go = widget("Card", parent, {0.5f, 0.5f}, size);
        go.addComponent<eng::Image>().color = {0.2f, 0.2f, 0.4f, 1.0f};
        return go;
    }
    eng::Text& text(const std::string& name, eng::GameObject& parent, glm::vec2 size, glm::vec2 pos,
                    const std::string& words, float fontSize) {
        auto& t = widget(name, parent, {0.5f, 0.5f}, size, pos).addComponent<eng::Text>();
        t.text = words;
        t.fontSize = fontSize;
        t.alignment = eng::TextAlign::MiddleCenter;
        return t;
    }
    std::vector<std::string> faults() {
        engine.runFrame(1.0f / 60);
        return level::layoutFaults(ui);
    }
    static bool mentions(const std::vector<std::string>& lines, const std::string& what) {
        for (const std::string& l : lines)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LayoutCheck, ATextThatFitsItsCardPassesAndOneThatSpillsOverIsNamed) {
    auto& c = card(canvas("Canvas"), {700, 240});
    eng::Text& t = text("Body", c, {640, 180}, {0, 0}, "Well done!", 48);
    ASSERT_GT(eng::Text::measure("Well done!", 48).x, 0.0f) << "no font to measure with";
    EXPECT_EQ(faults(), std::vector<std::string>{});

    t.text = "Five friends are locked in the van outside. Search every room for the code papers.";
    const auto spilt = faults();
    EXPECT_TRUE(mentions(spilt, "Canvas/Card/Body")) << ::testing::PrintToString(spilt);
    EXPECT_TRUE(mentions(spilt, "too near the edge of Canvas/Card"));

    // A short label right at its card's edge: inside, but without the margin.
    t.text = "OK";
    c.getComponent<eng::RectTransform>()->sizeDelta = {eng::Text::measure("OK", 48).x + 4.0f, 240};
    EXPECT_TRUE(mentions(faults(), "too near the edge"));
}

TEST_F(LayoutCheck, TextsOnEachOtherAndATextCrowdingAButtonAreNamed) {
    auto& c = card(canvas("Canvas"), {900, 500});
    text("Caption", c, {800, 60}, {0, 150}, "YOUR MISSION", 40);
    eng::Text& body = text("Body", c, {800, 100}, {0, 0}, "Walk to the gate.", 48);
    EXPECT_EQ(faults(), std::vector<std::string>{});

    body.gameObject().getComponent<eng::RectTransform>()->anchoredPosition = {0, 140};
    EXPECT_TRUE(mentions(faults(), "overlap"));

    body.gameObject().getComponent<eng::RectTransform>()->anchoredPosition = {0, -130};
    auto& ok = button("OKbtn", c, {0.5f, 0.5f}, {300, 100}, counter(), "Hit");
    ok.gameObject().getComponent<eng::RectTransform>()->anchoredPosition = {0, -200};
    EXPECT_TRUE(mentions(faults(), "within its margin of the button Canvas/Card/OKbtn"));
}

TEST_F(LayoutCheck, ACardTurnedByAShakeIsJudgedInItsOwnFrame) {
    auto& c = card(canvas("Canvas"), {640, 400});
    text("Title", c, {600, 70}, {0, 150}, "VAN LOCK", 54);
    auto& display = widget("Display", c, {0.5f, 0.5f}, {580, 120}, {0, 40});
    display.addComponent<eng::Image>().color = {0.05f, 0.1f, 0.07f, 1.0f};
    text("Code", display, {560, 100}, {0, 0}, "7410", 72);
    EXPECT_EQ(faults(), std::vector<std::string>{});
    // Window-pixel bounds of a turned card swell into each other; the card's own frame does not.
    c.transform().setLocalEulerAngles({0, 0, 25});
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(LayoutCheck, WhatLiesUnderAPanelsShadeIsNotComparedWithThePanel) {
    auto& hud = canvas("HUD");
    text("Clock", hud, {400, 120}, {0, 0}, "09:53", 62);
    auto& shade = panel("PausePanel", hud);
    shade.getComponent<eng::Image>()->color = {0, 0, 0, 0.6f};
    text("Heading", card(shade, {700, 300}), {600, 120}, {0, 0}, "PAUSED", 72);
    EXPECT_EQ(faults(), std::vector<std::string>{});
    // Without the shade the two are one layer, and they overlap.
    shade.getComponent<eng::Image>()->raycastTarget = false;
    EXPECT_TRUE(mentions(faults(), "overlap"));
}

}  // namespace
