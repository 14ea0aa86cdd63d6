// The mip levels the GL copy of a tiled texture is given: each the 2×2 mean of the last, rounded
// a row's pair at a time as the GL's own filtering rounds it.
#include <gtest/gtest.h>

#include "engine/render/gpu_resources.h"

namespace eng {
namespace {

CpuImage image(int w, int h, int channels, std::vector<uint8_t> pixels) {
    CpuImage img;
    img.width = w;
    img.height = h;
    img.channels = channels;
    img.pixels = std::move(pixels);
    return img;
}

TEST(GpuTexture, HalvedImageAveragesEachTwoByTwo) {
    const struct Case {
        const char* what;
        CpuImage in;
        int width, height;
        std::vector<uint8_t> out;
    } cases[] = {
        {"2x2 RGBA, halfway values rounded up",
         image(2, 2, 4, {0, 10, 255, 1, 1, 10, 255, 2, 0, 11, 255, 2, 1, 11, 255, 1}),
         1,
         1,
         {1, 11, 255, 2}},
        {"4x2 coverage, each pair halved and rounded before the rows are",
         image(4, 2, 1, {0, 4, 100, 200, 8, 4, 100, 201}),
         2,
         1,
         {4, 151}},
        {"3x1, the one row counted twice, the odd column left", image(3, 1, 1, {10, 20, 90}), 1, 1, {15}},
        {"1x4, a side of one stays one", image(1, 4, 1, {0, 40, 80, 80}), 1, 2, {20, 80}},
        {"1x1 stays as it is", image(1, 1, 1, {77}), 1, 1, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CpuImage h = halvedImage(c.in);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.channels, c.in.channels);
        EXPECT_EQ(h.pixels, c.out);
    }
}

}  // namespace
}  // namespace eng
