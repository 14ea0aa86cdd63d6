#include <gtest/gtest.h>

#include "content/puzzle_paper_art.h"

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

}  // namespace
