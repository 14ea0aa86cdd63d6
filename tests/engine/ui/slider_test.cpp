// The slider: dragging along the track sets the value, clamped to its range and snapped to its
// step; steps move by one step and stop at the ends; the value shows beside the track; and the
// slider takes the pointer while its button gives it the focus.
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/ui/ui_automation.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class SliderTest : public UiFixture {
protected:
    // A 600×80 slider in the middle of a full-window canvas, 0.2..3 in steps of 0.1.
    eng::Slider& make(float value = 1.0f) {
        auto& c = canvas("Canvas");
        c.addComponent<eng::RectTransform>().stretch();
        auto& go = widget("Sensitivity", c, {0.5f, 0.5f}, {600.0f, 80.0f});
        auto& s = eng::Slider::build(go, 0.2f, 3.0f, 0.1f, value);
        s.onValueChanged.push_back([this](float v) { heard.push_back(v); });
        engine.runFrame(1.0f / 60);  // laid out
        return s;
    }
    // A window point at a fraction of the track's length, on its middle line.
    glm::vec2 along(const eng::Slider& s, float fraction) const {
        const eng::UiRect r = s.track->windowRect();
        return {r.min.x + fraction * r.width(), r.center().y};
    }
    std::vector<float> heard;
};

TEST_F(SliderTest, DraggingSetsTheValueClampedAtBothEndsAndShowsIt) {
    eng::Slider& s = make();
    ui.pointerDown(1, along(s, 0.0f));
    EXPECT_FLOAT_EQ(s.value(), 0.2f) << "a press jumps to where it lands";
    ui.pointerMove(1, along(s, 0.5f));
    EXPECT_NEAR(s.value(), 1.6f, 1e-4f);
    EXPECT_EQ(s.valueText->text, "1.6");
    ui.pointerMove(1, along(s, 1.7f));  // far past the right end, still held
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    ui.pointerMove(1, {-500.0f, 0.0f});  // past the left end and off the slider
    EXPECT_FLOAT_EQ(s.value(), 0.2f);
    ui.pointerUp(1, along(s, 0.25f));
    EXPECT_NEAR(s.value(), 0.9f, 1e-4f);  // 0.2 + 0.7, on the step grid
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back(), 0.9f, 1e-4f);
    EXPECT_EQ(heard.size(), 5u) << "one call for each change";

    // The handle and the fill follow the value.
    engine.runFrame(1.0f / 60);
    EXPECT_NEAR(s.handle->windowCenter().x, along(s, (0.9f - 0.2f) / 2.8f).x, 1.0f);
    EXPECT_NEAR(s.fillPart->windowRect().max.x, s.handle->windowCenter().x, 1.0f);

    // Another finger on the slider while the first holds it changes nothing.
    ui.pointerDown(1, along(s, 0.1f));
    ui.pointerDown(2, along(s, 0.9f));
    ui.pointerMove(2, along(s, 1.0f));
    EXPECT_NEAR(s.value(), 0.5f, 1e-4f);
}

TEST_F(SliderTest, ValuesAreClampedThePlayersSnappedStepsStopAtTheEnds) {
    eng::Slider& s = make();
    // The program's value is clamped and shown as it is (a setting stored between two steps shows
    // what is in force); the player's is snapped to the step grid too.
    const struct {
        float in, shown, byPlayer;
    } cases[] = {{5.0f, 3.0f, 3.0f},   {-1.0f, 0.2f, 0.2f}, {1.04f, 1.04f, 1.0f},
                 {1.06f, 1.06f, 1.1f}, {NAN, 0.2f, 0.2f},   {INFINITY, 0.2f, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        s.setValue(c.in);
        EXPECT_NEAR(s.value(), c.shown, 1e-5f);
        s.setValue(2.0f);
        s.setValueByPlayer(c.in);
        EXPECT_NEAR(s.value(), c.byPlayer, 1e-5f);
    }
    s.setValue(1.04f);
    EXPECT_EQ(s.valueText->text, "1.04");
    heard.clear();
    s.setValue(1.5f);
    EXPECT_TRUE(heard.empty()) << "the program's own changes are not the player's";

    // From between two steps, one step goes to the neighbour on that side, not past it.
    const struct {
        float from;
        int steps;
        float to;
    } stepCases[] = {{1.04f, 1, 1.1f}, {1.04f, -1, 1.0f}, {1.06f, -2, 0.9f}, {1.06f, 2, 1.2f}, {1.0f, 1, 1.1f}};
    for (const auto& c : stepCases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.steps));
        s.setValue(c.from);
        s.stepBy(c.steps);
        EXPECT_NEAR(s.value(), c.to, 1e-5f);
    }

    heard.clear();
    s.setValue(2.9f);
    s.stepBy(1);
    EXPECT_NEAR(s.value(), 3.0f, 1e-5f);
    s.stepBy(1);  // at the end: no change, nobody told
    EXPECT_NEAR(s.value(), 3.0f, 1e-5f);
    EXPECT_EQ(heard.size(), 1u);
    s.stepBy(-3);
    EXPECT_NEAR(s.value(), 2.7f, 1e-5f);
    EXPECT_EQ(s.valueText->text, "2.7");
    s.format = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + " %"; };
    s.stepBy(-1);
    EXPECT_EQ(s.valueText->text, "260 %");
}

TEST_F(SliderTest, ItCanBeFocusedAndPressedLikeAButtonButATapSetsItsValue) {
    eng::Slider& s = make();
    auto* button = s.gameObject().getComponent<eng::Button>();
    ASSERT_NE(button, nullptr);
    const eng::UiTree& tree = ui.layoutNow();
    EXPECT_TRUE(eng::UiAutomation::pressable(tree, *button));
    const unsigned long clicks = ui.router().clicks();
    tapPx(along(s, 1.0f));
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    EXPECT_EQ(ui.router().clicks(), clicks) << "the pointer went to the slider, not to a click";
}

}  // namespace
}  // namespace uitest
