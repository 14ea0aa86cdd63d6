// The 3D view's size for a window: the preset's share of it, and for a window past the pixel
// limit the scale that brings the view down to the limit first.
#include "engine/render/render_quality.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

TEST(RenderQuality, TheViewTakesThePresetsShareOfAWindowKeptUnderThePixelLimit) {
    constexpr float kLimit = 1.3e6f;
    const struct {
        float scale, limit;
        int width, height, viewWidth, viewHeight;
    } cases[] = {
        {1.0f, kLimit, 1280, 720, 1280, 720},    // under the limit: the whole window
        {0.85f, kLimit, 1280, 720, 1088, 612},   // the preset's share
        {1.0f, kLimit, 2400, 1080, 1700, 765},   // a phone: 1.3 megapixels
        {0.75f, kLimit, 2400, 1080, 1275, 574},  // the limit first, then the share
        {1.0f, kLimit, 3200, 1440, 1700, 765},   // bigger still: the same count
        {1.0f, kLimit, 1080, 2400, 765, 1700},   // upright
        {1.0f, 0.0f, 2400, 1080, 2400, 1080},    // no limit
        {0.1f, 0.0f, 400, 200, 200, 100},        // a share below a half is held at a half
        {0.5f, kLimit, 1, 1, 1, 1},              // never below a pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.scale));
        const RenderQuality q{true, c.scale, c.limit, 0.0f};
        const glm::ivec2 view = q.viewSize(c.width, c.height);
        EXPECT_EQ(view.x, c.viewWidth);
        EXPECT_EQ(view.y, c.viewHeight);
        if (c.limit > 0.0f) {
            EXPECT_LE(double(view.x) * view.y, c.limit * 1.002);
        }
    }
}

TEST(RenderQuality, AWindowPastItsPixelLimitIsDrawnAtTheShareThatBringsItThere) {
    const struct {
        float limit;
        int width, height;
        float share;
    } cases[] = {
        {0.75e6f, 2400, 1080, 0.5379f},  // a phone's canvas: about 1291x581
        {0.75e6f, 1080, 2400, 0.5379f},  // upright
        {0.75e6f, 1000, 750, 1.0f},      // at the limit: whole
        {0.75e6f, 800, 360, 1.0f},       // under it
        {0.0f, 2400, 1080, 1.0f},        // no limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const RenderQuality q{false, 0.75f, 1.3e6f, c.limit};
        const float share = q.windowShare(c.width, c.height);
        EXPECT_NEAR(share, c.share, 1e-4f);
        if (c.limit > 0.0f) {
            EXPECT_LE(double(c.width) * share * c.height * share, c.limit * 1.0001);
        }
    }
}

}  // namespace
}  // namespace eng
