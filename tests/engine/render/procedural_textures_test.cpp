/*
 * Checks that each generated texture has visible detail, repeats without a seam, differs from the
 * others, and can be made again after its pixels are dropped. The seam test compares the last and
 * first lines of an image by stripeDifference() against the average step between neighbouring
 * lines inside it.
 */
#include "engine/render/procedural_textures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

// Mean absolute difference between two pixel columns (or rows), over RGB.
double stripeDifference(const CpuImage& img, bool columns, int a, int b) {
    double sum = 0;
    const int n = columns ? img.height : img.width;
    for (int i = 0; i < n; ++i) {
        // Pixel index in row order: column 127 of row 2 in a 128 wide image is 2 * 128 + 127 =
        // 383. Four bytes a pixel, with alpha left out of the sum.
        const int ia = columns ? (i * img.width + a) : (a * img.width + i);
        const int ib = columns ? (i * img.width + b) : (b * img.width + i);
        for (int c = 0; c < 3; ++c)
            sum += std::abs(int(img.pixels[size_t(ia) * 4 + c]) - int(img.pixels[size_t(ib) * 4 + c]));
    }
    return sum / (n * 3);
}

TEST(ProceduralTextures, EachKindHasDetailAndTilesWithoutASeam) {
    const ProceduralTexture kinds[] = {ProceduralTexture::Wood, ProceduralTexture::Tiles, ProceduralTexture::Grass,
                                       ProceduralTexture::Brick, ProceduralTexture::Fabric};
    std::vector<CpuImage> images;
    for (ProceduralTexture k : kinds) {
        SCOPED_TRACE(int(k));
        CpuImage img = ProceduralTextures::generate(k, 128);
        ASSERT_EQ(img.pixels.size(), 128u * 128u * 4u);
        int lo = 255, hi = 0;
        // i steps by whole pixels and i + 1 is green, so the range is measured on that channel
        // alone.
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            lo = std::min<int>(lo, img.pixels[i + 1]);
            hi = std::max<int>(hi, img.pixels[i + 1]);
        }
        EXPECT_GT(hi - lo, 20) << "flat texture";
        // Across the wrap the image changes no more than between typical neighbours.
        double inside = 0;
        for (int x = 0; x + 1 < 128; ++x) inside += stripeDifference(img, true, x, x + 1) / 127;
        double insideRows = 0;
        for (int y = 0; y + 1 < 128; ++y) insideRows += stripeDifference(img, false, y, y + 1) / 127;
        // An average step of 4 allows a wrap step below 4 * 3 + 2 = 14; the 2 leaves room when
        // neighbours barely differ.
        EXPECT_LT(stripeDifference(img, true, 127, 0), inside * 3 + 2);
        EXPECT_LT(stripeDifference(img, false, 127, 0), insideRows * 3 + 2);
        images.push_back(std::move(img));
    }
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j) EXPECT_NE(images[i].pixels, images[j].pixels);
    EXPECT_EQ(ProceduralTextures::id(ProceduralTexture::None), 0u);
    const TextureId wood = ProceduralTextures::id(ProceduralTexture::Wood);
    EXPECT_NE(wood, 0u);
    EXPECT_EQ(ProceduralTextures::id(ProceduralTexture::Wood), wood);  // made once
    // Its pixels are the generator's, also when made again after the GPU took them.
    TextureRegistry& registry = TextureRegistry::instance();
    const CpuImage expected = ProceduralTextures::generate(ProceduralTexture::Wood);
    EXPECT_EQ(registry.get(wood)->pixels, expected.pixels);
    registry.dropPixels(wood);
    // peek() shows the pixels gone without remaking them, which get() does next.
    EXPECT_TRUE(registry.peek(wood)->pixels.empty());
    EXPECT_EQ(registry.get(wood)->pixels, expected.pixels);
}

}  // namespace
}  // namespace eng
