/*
 * Tests text from raw bytes to placed glyphs: decoding UTF-8, measuring strings, breaking them
 * into lines, aligning them in a box and packing glyph pixels into a font's atlas. Fonts come from
 * the shared FontLibrary, and asking a font for a glyph can pack it into that font's atlas. The
 * atlas tests therefore take sizes of their own, apart from the 24-pixel font used for wrapping
 * and alignment. Most checks are bounds or comparisons, so they do not depend on exact glyph
 * widths.
 */
#include <algorithm>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/font_library.h"
#include "engine/ui/text_layout.h"
#include "ui_fixture.h"

using namespace eng;

namespace {

// Throws when the font cannot be loaded, so a test fails with the reason in place of using a null
// pointer.
Font& font24() {
    Font* f = FontLibrary::instance().font(FontStyle::Regular, 24);
    if (!f) throw std::runtime_error("the default font is missing (fonts-dejavu-core)");
    return *f;
}

TEST(TextMeasure, ALongerStringMeasuresWider) {
    const glm::vec2 shortSize = Text::measure("Play", 40);
    const glm::vec2 longSize = Text::measure("Play the level", 40);
    EXPECT_GT(shortSize.x, 0.0f);
    EXPECT_GT(longSize.x, shortSize.x);
    // Doubling the size need not double the width exactly, so 1.8 times is enough.
    EXPECT_GT(Text::measure("Play", 80).x, shortSize.x * 1.8f) << "width follows the font size";
    EXPECT_NE(Text::measure("Play", 40, FontStyle::Bold).x, shortSize.x) << "bold is its own face";
}

TEST(TextWrap, BreaksLinesWithinTheWidth) {
    Font& f = font24();
    const std::u32string text = decodeUtf8("Find the five code papers and open the van before time runs out");
    const float width = 200.0f;
    const auto lines = breakLines(f, text, width, true);
    ASSERT_GT(lines.size(), 2u);
    std::u32string joined;
    for (const auto& l : lines) {
        EXPECT_LE(f.measure(l), width) << "a line is wider than the box";
        // Joining with one space restores the text just when each break drops its space; a line
        // that kept it would give two.
        joined += (joined.empty() ? U"" : U" ") + l;
    }
    EXPECT_EQ(joined, text) << "breaking keeps every word, in order";

    EXPECT_EQ(breakLines(f, text, width, false).size(), 1u) << "without wrap, one line";
    EXPECT_EQ(breakLines(f, U"one\ntwo", 1000.0f, true).size(), 2u) << "newlines always break";
    // A word wider than the box is cut inside, each piece fitting.
    const auto cut = breakLines(f, U"Supercalifragilistic", 60.0f, true);
    EXPECT_GT(cut.size(), 1u);
    for (const auto& l : cut) EXPECT_LE(f.measure(l), 60.0f);
}

TEST(TextLayoutAlign, NineWaysPlaceTextInTheBox) {
    Font& f = font24();
    TextLayoutParams p;
    p.boxWidth = 400;
    p.boxHeight = 300;
    // The cast relies on TextAlign listing its nine values row by row, from top to bottom and left
    // to right within a row.
    for (int a = 0; a < 9; ++a) {
        p.align = static_cast<TextAlign>(a);
        const TextLayout l = layoutText(f, "Hi", p);
        ASSERT_FALSE(l.glyphs.empty());
        // Starts inside out, so the first glyph sets both corners.
        UiRect ink{{1e9f, 1e9f}, {-1e9f, -1e9f}};  // box pixels, y down
        for (const auto& g : l.glyphs) {
            ink.min = glm::min(ink.min, g.topLeft);
            ink.max = glm::max(ink.max, g.topLeft + glm::vec2(g.glyph.width, g.glyph.height));
        }
        // For a = 5, col is 2 and row is 1: the ink's right edge must be near 400 and the line box
        // centred vertically.
        const int col = a % 3, row = a / 3;
        const float bearing = 4.0f;  // glyph side bearings at 24 px
        const float edge = col == 0 ? ink.min.x : col == 1 ? ink.center().x : ink.max.x;
        EXPECT_NEAR(edge, 200.0f * static_cast<float>(col), bearing) << "align " << a;
        // Vertically the line box (ascender to descender) sits at the top, middle or bottom.
        const float lineTop = row == 0 ? 0.0f : row == 1 ? (300.0f - l.height) / 2 : 300.0f - l.height;
        EXPECT_GE(ink.min.y, lineTop - 1.0f) << "align " << a;
        EXPECT_LE(ink.max.y, lineTop + l.height + 1.0f) << "align " << a;
    }
}

TEST(GlyphAtlas, HoldsCoverageForDrawnGlyphs) {
    Font* bold = FontLibrary::instance().font(FontStyle::Bold, 31);
    ASSERT_NE(bold, nullptr);
    Font& f = *bold;
    const Glyph& g = f.glyph(U'W');
    // The atlas position is used below, so the test stops here if the glyph was not packed.
    ASSERT_TRUE(g.inAtlas);
    const CpuImage& atlas = f.atlas();
    EXPECT_EQ(atlas.channels, 1);
    // Counts texels above about half coverage; a 24×24 cell would need more than 72 of them.
    int covered = 0;
    for (int y = g.atlasY; y < g.atlasY + g.height; ++y)
        for (int x = g.atlasX; x < g.atlasX + g.width; ++x)
            if (atlas.pixels[static_cast<size_t>(y) * atlas.width + x] > 128) ++covered;
    EXPECT_GT(covered, g.width * g.height / 8) << "the glyph's cell holds ink";
    EXPECT_FALSE(f.glyph(U' ').inAtlas) << "a space takes no atlas room";
    EXPECT_GT(f.glyph(U' ').advance, 0.0f);
}

// An atlas starts about a line high and grows as glyphs come, keeping each one where it was.
TEST(GlyphAtlas, StartsSmallAndGrowsKeepingPackedGlyphs) {
    // An atlas that other glyphs had already grown would fail the starting size check, so this
    // size should stay unused by other tests in the program.
    Font* made = FontLibrary::instance().font(FontStyle::Regular, 43);
    ASSERT_NE(made, nullptr);
    Font& f = *made;
    // A copy, not a reference, so the position before growth is still there to compare with.
    const Glyph w = f.glyph(U'W');
    ASSERT_TRUE(w.inAtlas);
    // Held by reference so that later reads see the grown atlas, while the starting width and
    // height are copied.
    const CpuImage& atlas = f.atlas();
    const int startWidth = atlas.width, startHeight = atlas.height;
    EXPECT_LE(startWidth * startHeight, 512 * 64) << "a few words need no more";
    std::vector<uint8_t> cell;
    for (int y = w.atlasY; y < w.atlasY + w.height; ++y)
        for (int x = w.atlasX; x < w.atlasX + w.width; ++x)
            cell.push_back(atlas.pixels[static_cast<size_t>(y) * atlas.width + x]);

    // Called for its side effect: asking for these 351 code points packs the glyphs that have
    // pixels and forces growth both ways.
    for (char32_t c = 0x21; c < 0x180; ++c) f.glyph(c);
    EXPECT_GT(atlas.width, startWidth);
    EXPECT_GT(atlas.height, startHeight);
    EXPECT_EQ(atlas.pixels.size(), static_cast<size_t>(atlas.width) * atlas.height);
    const Glyph& again = f.glyph(U'W');
    EXPECT_EQ(again.atlasX, w.atlasX);
    EXPECT_EQ(again.atlasY, w.atlasY);
    // Walks the cell in the same row order as the saved copy, but with the new atlas width as the
    // row stride. Growth that kept the bytes without laying the rows out again would fail here.
    size_t i = 0, same = 0;
    for (int y = w.atlasY; y < w.atlasY + w.height; ++y)
        for (int x = w.atlasX; x < w.atlasX + w.width; ++x)
            same += atlas.pixels[static_cast<size_t>(y) * atlas.width + x] == cell[i++];
    EXPECT_EQ(same, cell.size()) << "the glyph's pixels moved with the growth";
    // Glyphs packed later do not overlap the first one.
    for (char32_t c = 0x21; c < 0x180; ++c) {
        const Glyph& g = f.glyph(c);
        if (!g.inAtlas || c == U'W') continue;
        // Two cells are apart when one lies wholly to the right, left, below or above the other;
        // sharing an edge is allowed.
        const bool apart = g.atlasX >= w.atlasX + w.width || g.atlasX + g.width <= w.atlasX ||
                           g.atlasY >= w.atlasY + w.height || g.atlasY + g.height <= w.atlasY;
        EXPECT_TRUE(apart) << "glyph " << static_cast<uint32_t>(c);
    }
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC"), U"a\u00E9\u20AC");
    // FF can start no sequence and gives one replacement character. The cut-off pair E2 82 gives
    // two, one for each byte.
    EXPECT_EQ(decodeUtf8("x\xFFy\xE2\x82"), U"x\uFFFDy\uFFFD\uFFFD");
}

}  // namespace
