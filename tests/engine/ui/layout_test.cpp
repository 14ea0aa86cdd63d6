/*
 * Checks how a canvas turns window size into a scale and how anchors, pivots, sizes and positions
 * turn into window rectangles. The first test needs just a bare Canvas. The others use the
 * fixture's engine: they set the screen size, build widgets, run a layout and then read rectangles
 * back in pixels. Canvas units have y up and window pixels have y down, so vertical expectations
 * are flipped. A change to a transform or to the screen size is followed by another layout before
 * ordinary rectangles are read.
 */
#include <cmath>

#include "ui_fixture.h"

using namespace eng;
using uitest::Counter;
using uitest::UiFixture;

namespace {

// The expected values follow from the ratios of the window to 1920×1080. MatchWidthAndHeight takes
// the geometric mean of the two ratios, ShrinkToFit the smaller one, and ConstantPixelSize ignores
// the window. At 2400×1080 the ratios are 1.25 and 1, giving 1.118 in the first mode and 1 in the
// second.
TEST(CanvasScale, FollowsTheScaleModeAtSeveralWindowSizes) {
    struct Case {
        CanvasScaleMode mode;
        glm::vec2 window;
        float expected;
    };
    const Case cases[] = {
        {CanvasScaleMode::MatchWidthAndHeight, {1920, 1080}, 1.0f},
        {CanvasScaleMode::MatchWidthAndHeight, {1280, 720}, 2.0f / 3.0f},
        {CanvasScaleMode::MatchWidthAndHeight, {2400, 1080}, 1.118034f},  // sqrt(1.25 × 1)
        {CanvasScaleMode::MatchWidthAndHeight, {800, 600}, 0.481125f},    // sqrt(0.41667 × 0.55556)
        {CanvasScaleMode::ShrinkToFit, {2400, 1080}, 1.0f},
        {CanvasScaleMode::ShrinkToFit, {800, 600}, 800.0f / 1920.0f},
        {CanvasScaleMode::ConstantPixelSize, {800, 600}, 1.0f},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        // Just the mode is set, so the cases also depend on the canvas's default reference size.
        canvas.scaleMode = c.mode;
        EXPECT_NEAR(canvas.scaleFactorFor(c.window), c.expected, 1e-4f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.window.x << "x" << c.window.y;
    }
}

class LayoutTest : public UiFixture {};

// Expected window rectangles (pixels, top-left origin) written out from the anchor rules, for
// each window size; s is the canvas scale at that size.
TEST_F(LayoutTest, AnchorsAndPivotsPlaceWidgetsAtEveryWindowSize) {
    // Where the two anchors coincide on an axis, sizeDelta is the size on that axis; where they
    // differ, it is added to the span between them. The pivot is the point of the widget that
    // position moves, measured from the anchor with y up.
    struct Widget {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        // Expected rectangle from window size W, H and scale s.
        UiRect (*expect)(float W, float H, float s);
    };
    const Widget widgets[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         [](float W, float H, float s) {
             // At 1280×720 with s = 2/3 this gives x from 573.33 to 706.67 and y from 326.67 to
             // 393.33.
             return UiRect{{W / 2 - 100 * s, H / 2 - 50 * s}, {W / 2 + 100 * s, H / 2 + 50 * s}};
         }},
        {"top-right corner, inset",
         {1, 1},
         {1, 1},
         {1, 1},
         {300, 80},
         {-20, -10},
         [](float W, float, float s) {
             // The pivot is the top-right corner, so position -20, -10 puts the right edge 20
             // units in and the top 10 units down. The 300×80 size then reaches left to 320 and
             // down to 90.
             return UiRect{{W - 320 * s, 10 * s}, {W - 20 * s, 90 * s}};
         }},
        {"bottom-left, offset up and right",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 100},
         {50, 40},
         [](float, float H, float s) {
             // The bottom edge is 40 units above the window's bottom, and the top is 100 units
             // higher, at 140.
             return UiRect{{50 * s, H - 140 * s}, {150 * s, H - 40 * s}};
         }},
        {"stretched with a 10-unit inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         [](float W, float H, float s) {
             // A sizeDelta of -20 makes the widget 20 units smaller than the window on each axis,
             // and the centred pivot shares that as 10 on each side.
             return UiRect{{10 * s, 10 * s}, {W - 10 * s, H - 10 * s}};
         }},
        {"bottom bar stretched across",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 120},
         {0, 0},
         [](float W, float H, float s) {
             // The anchors span the full width but meet at the bottom, so the width comes from the
             // window and the height from sizeDelta. Pivot y 0 makes the bar grow upwards.
             return UiRect{{0, H - 120 * s}, {W, H}};
         }},
        {"pivot top-left on the centre anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {100, 50},
         {0, 0},
         [](float W, float H, float s) {
             // The pivot's y of 1 is the widget's top edge, so the rectangle extends right and
             // down from the window's centre.
             return UiRect{{W / 2, H / 2}, {W / 2 + 100 * s, H / 2 + 50 * s}};
         }},
    };
    const glm::vec2 sizes[] = {{1920, 1080}, {1280, 720}, {2400, 1080}, {800, 600}};

    GameObject& root = canvas("Canvas");
    // Entry i belongs to widgets[i]. The pointers are held while more objects are created, so the
    // test relies on components keeping their addresses.
    std::vector<RectTransform*> rts;
    for (const Widget& w : widgets) {
        GameObject& go = scene().create(w.what, &root);
        auto& rt = go.addComponent<RectTransform>();
        rt.anchorMin = w.anchorMin;
        rt.anchorMax = w.anchorMax;
        rt.pivot = w.pivot;
        rt.sizeDelta = w.sizeDelta;
        rt.anchoredPosition = w.position;
        rts.push_back(&rt);
    }
    for (glm::vec2 size : sizes) {
        // The same widgets are laid out again at each size, so a rectangle left over from the
        // previous size would fail.
        Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
        ui.layoutNow();
        // The scale comes from the canvas itself, so this test judges placement; the scale formula
        // is checked on its own above.
        const float s = root.getComponent<Canvas>()->scaleFactorFor(size);
        for (size_t i = 0; i < rts.size(); ++i) {
            const UiRect got = rts[i]->windowRect();
            const UiRect want = widgets[i].expect(size.x, size.y, s);
            const float tol = 0.01f;
            EXPECT_NEAR(got.min.x, want.min.x, tol) << widgets[i].what << " at " << size.x << "x" << size.y;
            EXPECT_NEAR(got.min.y, want.min.y, tol) << widgets[i].what << " at " << size.x << "x" << size.y;
            EXPECT_NEAR(got.max.x, want.max.x, tol) << widgets[i].what << " at " << size.x << "x" << size.y;
            EXPECT_NEAR(got.max.y, want.max.y, tol) << widgets[i].what << " at " << size.x << "x" << size.y;
        }
    }
}

TEST_F(LayoutTest, ChildAnchorsFollowTheParentRectangle) {
    Screen::setSize(1920, 1080);  // scale 1: canvas units are pixels
    GameObject& root = canvas("Canvas");
    GameObject& box = widget("Box", root, {0.5f, 0.5f}, {400, 200});
    auto& child = scene().create("Corner", &box).addComponent<RectTransform>();
    // Box covers x 760 to 1160 and y 440 to 640, so a 50×50 child hung from its top-left corner
    // covers x 760 to 810 and y 440 to 490.
    child.anchorMin = child.anchorMax = child.pivot = glm::vec2(0, 1);  // parent's top-left
    child.sizeDelta = {50, 50};
    GameObject& fill = scene().create("Fill", &box);  // no RectTransform: fills its parent
    ui.layoutNow();
    const UiRect r = child.windowRect();
    EXPECT_NEAR(r.min.x, 960 - 200, 0.01f);
    EXPECT_NEAR(r.min.y, 540 - 100, 0.01f);
    EXPECT_NEAR(r.max.x, 960 - 150, 0.01f);
    // With no RectTransform to ask, the rectangle is read from the object's node in the laid-out
    // tree.
    const UiNode* fillNode = ui.tree().nodeOf(fill);
    ASSERT_NE(fillNode, nullptr);
    EXPECT_NEAR(fillNode->windowBounds().width(), 400, 0.01f);
    EXPECT_NEAR(fillNode->windowBounds().height(), 200, 0.01f);
}

TEST_F(LayoutTest, ScaleAndRotationTurnAroundThePivot) {
    Screen::setSize(1920, 1080);
    GameObject& root = canvas("Canvas");
    GameObject& w = widget("W", root, {0.5f, 0.5f}, {200, 100});
    auto& rt = *w.getComponent<RectTransform>();

    // The pivot is the widget's centre, so halving 200×100 gives 100×50 still centred on x 960.
    w.transform().setLocalScale({0.5f, 0.5f, 1});
    ui.layoutNow();
    EXPECT_NEAR(rt.windowRect().width(), 100, 0.01f);
    EXPECT_NEAR(rt.windowRect().center().x, 960, 0.01f);

    w.transform().setLocalScale({1, 1, 1});
    // The rectangle is the upright box around the turned widget, so a quarter turn swaps 200×100
    // into 100×200. The scale is put back to 1 first so that it plays no part here.
    w.transform().setLocalEulerAngles({0, 0, 90});
    ui.layoutNow();
    EXPECT_NEAR(rt.windowRect().width(), 100, 0.05f);
    EXPECT_NEAR(rt.windowRect().height(), 200, 0.05f);
    EXPECT_NEAR(rt.windowRect().center().y, 540, 0.05f);

    // The local position adds to the anchored position, so position tweens move widgets.
    w.transform().setLocalEulerAngles({0, 0, 0});
    w.transform().setLocalPosition({30, 20, 0});
    ui.layoutNow();
    EXPECT_NEAR(rt.windowCenter().x, 990, 0.01f);
    EXPECT_NEAR(rt.windowCenter().y, 520, 0.01f);  // y up in canvas units, down in pixels
}

TEST_F(LayoutTest, ScreenPositionPutsThePivotOnAPixelFromTheBottomLeft) {
    Screen::setSize(1280, 720);
    // At 1280×720 the two modes give scales of 1 and 2/3, so in the second pass a pixel is 1.5
    // canvas units and a missing conversion would show.
    for (CanvasScaleMode mode : {CanvasScaleMode::ConstantPixelSize, CanvasScaleMode::MatchWidthAndHeight}) {
        GameObject& root = canvas("Markers");
        root.getComponent<Canvas>()->scaleMode = mode;
        // The off-centre anchor and the offset make the parent's own position count when a screen
        // position is turned into an anchored one.
        GameObject& container = widget("WayPoint", root, {0.3f, 0.7f}, {10, 10}, {5, 5});
        GameObject& pin = widget("Pin", container, {0, 0}, {40, 60});  // made this frame, never laid out
        auto& rt = *pin.getComponent<RectTransform>();
        rt.setScreenPosition({100, 50});
        // Read before any layout has run for this pin, so setScreenPosition and localToWindow must
        // work without one. Screen y 50 from the bottom is window y 670 from the top.
        const glm::vec2 pivotPx = rt.localToWindow({0, 0});  // the pivot is the local origin
        EXPECT_NEAR(pivotPx.x, 100, 0.01f);
        EXPECT_NEAR(pivotPx.y, 720 - 50, 0.01f);
        ui.layoutNow();  // and the next layout keeps it there
        EXPECT_NEAR(rt.localToWindow({0, 0}).x, 100, 0.01f);
        EXPECT_NEAR(rt.localToWindow({0, 0}).y, 670, 0.01f);
        // The next pass builds a new canvas, so this one is switched off first.
        root.setActive(false);
    }
}

}  // namespace
