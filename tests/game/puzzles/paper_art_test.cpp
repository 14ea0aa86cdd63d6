#include <gtest/gtest.h>

#include "content/puzzles/puzzle_paper_art.h"

using namespace puzzles;

namespace {

// A level load makes its slips again: the art of a slip already made is reused, not added anew.
TEST(PaperArt, TheSameSlipIsOneImageAndAnotherSlipItsOwn) {
    const std::vector<PaperLine> code{{"CODE 9", 46, kRedInk, true}, {"4711", 156, kInk, true}};
    const eng::TextureId first = paperTexture(code);
    const eng::CpuImage* img = eng::TextureRegistry::instance().get(first);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 512);
    EXPECT_EQ(img->height, 320);
    EXPECT_EQ(paperTexture(code), first);

    const std::vector<PaperLine> other{{"CODE 9", 46, kRedInk, true}, {"4712", 156, kInk, true}};
    const std::vector<PaperLine> thinner{{"CODE 9", 46, kRedInk, true}, {"4711", 156, kInk, false}};
    const std::vector<PaperLine> redder{{"CODE 9", 46, kRedInk, true}, {"4711", 156, kRedInk, true}};
    for (const auto& lines : {other, thinner, redder}) {
        const eng::TextureId id = paperTexture(lines);
        EXPECT_NE(id, first);
        EXPECT_NE(eng::TextureRegistry::instance().get(id)->pixels, img->pixels) << "its own ink";
    }
    EXPECT_NE(paperTexture(code, 256, 160), first) << "another size is another image";
}

// A slip is drawn when first shown, not when its level is built; once on the GPU its pixels go,
// and asked for again (a new GL context) they are the same picture at the same version.
TEST(PaperArt, DrawnWhenFirstAskedForAndTheSameWhenDrawnAgain) {
    const std::vector<PaperLine> code{{"CODE 7", 46, kRedInk, true}, {"1234", 156, kInk, true}};
    auto& registry = eng::TextureRegistry::instance();
    const eng::TextureId id = paperTexture(code);
    ASSERT_NE(registry.peek(id), nullptr);
    EXPECT_TRUE(registry.peek(id)->pixels.empty()) << "not drawn before it is shown";
    const std::vector<uint8_t> first = registry.get(id)->pixels;
    ASSERT_EQ(first.size(), size_t(512) * 320 * 4);
    const uint32_t version = registry.peek(id)->version;

    registry.dropPixels(id);
    EXPECT_TRUE(registry.peek(id)->pixels.empty());
    EXPECT_EQ(registry.get(id)->pixels, first);
    EXPECT_EQ(registry.peek(id)->version, version) << "a GPU copy already made stays good";
}

}  // namespace
