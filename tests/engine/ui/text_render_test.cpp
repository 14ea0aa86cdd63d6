// A Text widget drawn by the real GL renderer: glyphs reach the pixels where the widget stands.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/support/x_display.h"

namespace {

using namespace eng;

// A pixel is background when red, green and blue are all below 8 of 255, so a slight deviation
// from black does not pass for a glyph. Pixels take four bytes each, row after row: in a 480-wide
// image, (10, 2) starts at byte (2 * 480 + 10) * 4 = 3880. The caller keeps x and y inside the
// image.
bool isBackground(const CpuImage& img, int x, int y) {
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    return p[0] < 8 && p[1] < 8 && p[2] < 8;
}

TEST(TextRendering, GlyphsLightThePixelsWhereTheTextStandsAndNowhereElse) {
    Log::setEchoToStderr(false);
    std::string why;
    auto win = test::glTestWindow(480, 270, why);
    // A machine that cannot give a GL window skips the test with the reason instead of failing it.
    if (!win) GTEST_SKIP() << why;
    {
        // The renderer holds on to the window, so the engine lives in this inner block and is
        // destroyed before win is reset below.
        Engine e;
        e.setHeadless(false);
        e.addSubsystem<UiSystem>();
        Renderer& renderer = e.addSubsystem<Renderer>(*win);
        e.scenes().registerScene("Text", [](SceneRecipe& r) {
            r.step("ui", [](Scene& s) {
                GameObject& cam = s.create("Camera");
                Camera& c = cam.addComponent<Camera>();
                // Clearing to black means that whatever isBackground rejects was drawn by the
                // label.
                c.clearMode = Camera::ClearMode::SolidColor;
                c.clearColor = {0, 0, 0, 1};
                GameObject& canvas = s.create("Canvas");
                canvas.addComponent<Canvas>();
                canvas.addComponent<RectTransform>().stretch();
                GameObject& label = s.create("Label", &canvas);
                // The left half of the screen; the word is centred in it.
                label.addComponent<RectTransform>().place({0.25f, 0.5f}, {900, 500});
                Text& t = label.addComponent<Text>();
                t.setText("HELLO");
                t.fontSize = 120;
                t.color = {1, 1, 1, 1};
                t.alignment = TextAlign::MiddleCenter;
            });
        });
        e.scenes().loadSceneNow("Text");
        e.runFrame(1.0f / 60);
        e.runFrame(1.0f / 60);
        CpuImage img;
        ASSERT_TRUE(renderer.capture(img));
        ASSERT_EQ(img.width, win->drawableWidth());
        // In a 480-wide capture, x 0 to 239 counts as left and 240 onward as right.
        int lit = 0, litRight = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (!isBackground(img, x, y)) (x < img.width / 2 ? lit : litRight)++;
        EXPECT_GT(lit, 200) << "the glyphs drew in the left half";
        EXPECT_EQ(litRight, 0) << "nothing drew in the right half";
    }
    win.reset();
}

}  // namespace
