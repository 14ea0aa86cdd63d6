// The safe area: a FitReference box keeps a 1920×1080 layout whole inside the safe part of any
// window shape, and a Stretch frame reaches the safe area's corners at the same scale.
#include "engine/ui/safe_area.h"

#include "tests/engine/ui/ui_fixture.h"

namespace {

using namespace eng;

using SafeAreaTest = uitest::UiFixture;

struct SafeCase {
    int width, height;
    SafeAreaInsets insets;
    UiRect box;   // where the 1920×1080 box lands, window pixels
    float scale;  // pixels per box unit
};

TEST_F(SafeAreaTest, TheBoxFitsTheSafeAreaAndTheStretchFrameFillsIt) {
    const SafeCase cases[] = {
        {1920, 1080, {}, {{0, 0}, {1920, 1080}}, 1.0f},
        {1024, 768, {}, {{0, 96}, {1024, 672}}, 1024.0f / 1920.0f},  // 4:3: bands above and below
        {2520, 1080, {}, {{300, 0}, {2220, 1080}}, 1.0f},            // 21:9: bands at the sides
        // A notch on the left and a home bar: 2280×1020 safe, centred at x 1260.
        {2400,
         1080,
         {120, 0, 0, 60},
         {{1260 - 960 * 1020.0f / 1080, 0}, {1260 + 960 * 1020.0f / 1080, 1020}},
         1020.0f / 1080.0f},
    };
    for (const SafeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::setSize(c.width, c.height);
        SafeArea::setInsets(c.insets);
        GameObject& screen = canvas("Screen");
        screen.addComponent<SafeAreaFrame>();
        GameObject& corner = widget("Corner", screen, {1, 1}, {100, 50});  // the box's top-right corner
        GameObject& ads = canvas("Ads");
        ads.addComponent<SafeAreaFrame>().mode = SafeAreaFrame::Mode::Stretch;
        GameObject& advert = widget("Advert", ads, {0, 0}, {100, 50});  // the safe area's bottom-left
        ui.layoutNow();

        const UiRect box = ui.tree().nodeOf(screen)->windowBounds();
        EXPECT_NEAR(box.min.x, c.box.min.x, 0.6f);
        EXPECT_NEAR(box.min.y, c.box.min.y, 0.6f);
        EXPECT_NEAR(box.max.x, c.box.max.x, 0.6f);
        EXPECT_NEAR(box.max.y, c.box.max.y, 0.6f);
        const UiRect r = corner.getComponent<RectTransform>()->windowRect();
        EXPECT_NEAR(r.max.x, c.box.max.x, 0.6f);
        EXPECT_NEAR(r.width(), 100 * c.scale, 0.6f);

        const UiRect a = advert.getComponent<RectTransform>()->windowRect();
        EXPECT_NEAR(a.min.x, c.insets.left, 0.6f);
        EXPECT_NEAR(a.max.y, c.height - c.insets.bottom, 0.6f);
        EXPECT_NEAR(a.width(), 100 * c.scale, 0.6f);  // the same scale as the box
        destroy(&screen);
        destroy(&ads);
        engine.runFrame(1.0f / 60);
    }
}

TEST(SafeArea, InsetsWiderThanTheWindowLeaveAnEmptyAreaNotANegativeOne) {
    Engine e;
    SafeArea::setInsets({900, -5, 900, 0});  // a negative inset counts as none
    const UiRect r = SafeArea::rectIn({{0, 0}, {1280, 720}});
    EXPECT_EQ(r.width(), 0.0f);
    EXPECT_EQ(r.min.y, 0.0f);
    EXPECT_EQ(r.height(), 720.0f);
}

TEST(SafeArea, AFreshEngineStartsWithNone) {
    {
        Engine first;
        SafeArea::setInsets({120, 0, 0, 60});
        EXPECT_EQ(SafeArea::insets().left, 120.0f);
    }
    Engine second;
    const UiRect r = SafeArea::rectIn({{0, 0}, {1280, 720}});
    EXPECT_EQ(r.min, glm::vec2(0.0f));
    EXPECT_EQ(r.max, glm::vec2(1280.0f, 720.0f));
}

}  // namespace
