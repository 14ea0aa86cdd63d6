/*
 * Checks the triangles that the UI hands to the renderer, by position, colour, texture coordinates
 * and covered area. A test sets up widgets, calls frame to run one engine frame, and reads the
 * batches of the resulting list. At 1920×1080 a canvas unit is one pixel, so expected numbers can
 * be worked out by hand from anchors and sizes. Drawing needs the engine out of headless mode,
 * which the fixture sees to before a test builds its widgets.
 */
#include <cmath>

#include "engine/render/ui_frame.h"
#include "engine/ui/font.h"
#include "engine/ui/font_library.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::Counter;
using uitest::UiFixture;

namespace {

// Three vertices make a triangle, and half the absolute cross product of two of its edges is its
// area, whichever way it winds. Overlapping triangles count twice, so a shape cut into overlapping
// pieces would come out too large.
float area(const UiBatch& b) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
        const glm::vec2 a = b.vertices[i].pos, c = b.vertices[i + 1].pos, d = b.vertices[i + 2].pos;
        sum += std::abs((c.x - a.x) * (d.y - a.y) - (d.x - a.x) * (c.y - a.y)) * 0.5f;
    }
    return sum;
}

class DrawListTest : public UiFixture {
protected:
    DrawListTest() {
        engine.setHeadless(false);    // a window is there to draw the list
        Screen::setSize(1920, 1080);  // scale 1: canvas units are pixels
    }
    const UiDrawList& frame() {
        engine.runFrame(1.0f / 60);
        return frameUiDrawList();
    }
};

TEST_F(DrawListTest, CanvasesDrawBackToFrontBySortOrder) {
    GameObject& top = canvas("Top", 2);
    GameObject& bottom = canvas("Bottom", 1);
    widget("Red", top, {0.5f, 0.5f}, {100, 100}).addComponent<Image>().color = {1, 0, 0, 1};
    widget("Blue", bottom, {0.5f, 0.5f}, {100, 100}).addComponent<Image>().color = {0, 0, 1, 1};
    const UiDrawList& list = frame();
    ASSERT_EQ(list.batches.size(), 1u) << "solid images share one batch";
    const auto& v = list.batches[0].vertices;
    // Two quads of two triangles, 2 × 6 vertices.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v.front().color, glm::vec4(0, 0, 1, 1)) << "the lower sort order first";
    EXPECT_EQ(v.back().color, glm::vec4(1, 0, 0, 1));
    // Window pixels, top-left origin.
    EXPECT_NEAR(v.front().pos.x, 910, 0.01f);
    // The 100 unit square around the centre (960, 540) starts at its lower left corner: 960 − 50 =
    // 910 and 540 + 50 = 590, as y grows downwards.
    EXPECT_NEAR(v.front().pos.y, 590, 0.01f);

    bottom.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(frame().batches[0].vertices.size(), 6u) << "a disabled canvas draws nothing";
}

// Headless, nothing draws the list, so none is made; the layout and taps go on as with a window.
TEST_F(DrawListTest, AHeadlessFrameDrawsNothingAndStillTakesTaps) {
    GameObject& root = canvas("Canvas");
    Button& b = button("Ok", root, {0.5f, 0.5f}, {200, 100}, counter(), "Hit");
    ASSERT_FALSE(frame().batches.empty());
    engine.setHeadless(true);
    EXPECT_TRUE(frame().batches.empty()) << "last frame's list is not left for a renderer to draw";
    const UiNode* node = ui.tree().nodeOf(b.gameObject());
    ASSERT_NE(node, nullptr) << "laid out all the same";
    // 860 is the centre 960 less half the width of 200.
    EXPECT_NEAR(node->windowBounds().min.x, 860, 0.01f);
    tapPx({960, 540});
    EXPECT_EQ(counter().hits, 1);
}

TEST_F(DrawListTest, FillAmountCutsTheShape) {
    GameObject& root = canvas("Canvas");
    auto& img = widget("Bar", root, {0.5f, 0.5f}, {400, 200}).addComponent<Image>();
    const float full = 400.0f * 200.0f;
    struct Case {
        FillMethod method;
        int origin;
        float amount, expectedArea;
    };
    // The full area is 400 × 200 = 80000. The radial 0.125 case ends at a corner and covers a
    // triangle with legs 200 and 100, so 10000, exactly an eighth. The true angle to that corner
    // is not 45 degrees, so the sweep has to follow the stretched rectangle and not the real
    // angle.
    const Case cases[] = {
        {FillMethod::None, 0, 0.3f, full},
        {FillMethod::Horizontal, 0, 0.25f, full * 0.25f},
        {FillMethod::Vertical, 1, 0.6f, full * 0.6f},
        {FillMethod::Radial360, 0, 0.5f, full * 0.5f},
        {FillMethod::Radial360, 2, 0.125f, full * 0.125f},  // up to a corner
        {FillMethod::Radial360, 3, 1.0f, full},
        {FillMethod::Radial360, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
        const UiDrawList& list = frame();
        // An amount of 0 may leave no batch at all, so the first one is read only after a check.
        const float got = list.batches.empty() ? 0.0f : area(list.batches[0]);
        EXPECT_NEAR(got, c.expectedArea, full * 0.001f)
            << "method " << static_cast<int>(c.method) << " amount " << c.amount;
    }
    // A horizontal fill from the right keeps the right edge.
    img.fillMethod = FillMethod::Horizontal;
    img.fillOrigin = 1;
    img.fillAmount = 0.5f;
    float minX = 1e9f;
    for (const auto& v : frame().batches[0].vertices) minX = std::min(minX, v.pos.x);
    // The bar spans 760 to 1160, so its right half starts at 960.
    EXPECT_NEAR(minX, 960, 0.01f);
}

TEST_F(DrawListTest, RoundedCornersTakeTheCornersOff) {
    GameObject& root = canvas("Canvas");
    auto& img = widget("Nice", root, {0.5f, 0.5f}, {300, 100}).addComponent<Image>();
    img.cornerRadius = 20;
    const float a = area(frame().batches[0]);
    // The four corners together lose (4 − π) × 20² ≈ 343 of 30000. The tolerance of 20 is well
    // below that, so square corners would fail.
    const float exact = 300.0f * 100.0f - (4.0f - 3.14159265f) * 20.0f * 20.0f;
    EXPECT_NEAR(a, exact, 20.0f);  // the arcs are polygons
}

TEST_F(DrawListTest, ButtonsTintTheirGraphicsAndTextUsesTheGlyphAtlas) {
    GameObject& root = canvas("Canvas");
    Button& b = button("Next", root, {0.5f, 0.5f}, {200, 100}, counter(), "Hit");
    GameObject& label = scene().create("Label", &b.gameObject());
    label.addComponent<Text>().text = "Next";
    b.interactable = false;
    const UiDrawList& list = frame();
    // The button's solid graphic is one batch and the label another, because text needs the atlas
    // texture.
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].vertices[0].color, b.disabledTint) << "dimmed while not interactable";
    const UiBatch& text = list.batches[1];
    EXPECT_TRUE(text.alphaOnly);
    const CpuImage* atlas = TextureRegistry::instance().get(text.texture);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->channels, 1);
    EXPECT_EQ(text.vertices.size(), 4u * 6u) << "one quad per letter";
    EXPECT_FLOAT_EQ(text.vertices[0].color.a, b.disabledTint.a) << "the label dims with its button";
}

TEST_F(DrawListTest, SolidShapesAfterTextShareTheTextBatchAndStaySolid) {
    GameObject& root = canvas("Canvas");
    widget("Back", root, {0.5f, 0.5f}, {400, 400}).addComponent<Image>();
    widget("Label", root, {0.5f, 0.5f}, {400, 100}).addComponent<Text>().text = "Hi";
    widget("Dot", root, {0.5f, 0.5f}, {10, 10}).addComponent<Image>().color = {1, 0, 0, 1};
    const UiDrawList& list = frame();
    ASSERT_EQ(list.batches.size(), 2u) << "the dot joins the label's batch";
    const UiBatch& shared = list.batches[1];
    const UiVertex& dot = shared.vertices.back();
    EXPECT_EQ(dot.color, glm::vec4(1, 0, 0, 1));
    const CpuImage* atlas = TextureRegistry::instance().get(shared.texture);
    ASSERT_NE(atlas, nullptr);
    // Turns the texture coordinates into a texel; the atlas has one byte per pixel, stored row by
    // row. Full coverage of 255 there keeps the dot solid although its batch is drawn as text.
    const int x = static_cast<int>(dot.uv.x * atlas->width), y = static_cast<int>(dot.uv.y * atlas->height);
    EXPECT_EQ(atlas->pixels[static_cast<size_t>(y) * atlas->width + x], 255) << "sampled where coverage is full";
}

// Text laid down before a later text of its size makes the atlas grow still samples its own glyph.
TEST_F(DrawListTest, TextDrawnBeforeItsAtlasGrowsStillSamplesItsGlyph) {
    // The font library is shared between tests. An atlas already grown by another test could hold
    // these glyphs from the start, and the growth checks below would fail.
    Font* font = FontLibrary::instance().font(FontStyle::Regular, 57);  // a size no other test draws
    ASSERT_NE(font, nullptr);
    const int startWidth = font->atlas().width, startHeight = font->atlas().height;
    GameObject& root = canvas("Canvas");
    auto text = [&](const char* name, const char* s) {
        Text& t = widget(name, root, {0.5f, 0.5f}, {1800, 600}).addComponent<Text>();
        t.fontSize = 57;
        t.wrap = true;
        t.text = s;
    };
    text("First", "A");
    text("Second", "BCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 &%$#@!?");
    const UiDrawList& list = frame();
    const CpuImage& atlas = font->atlas();
    ASSERT_GT(atlas.width, startWidth);
    ASSERT_GT(atlas.height, startHeight);
    const UiBatch* batch = nullptr;
    for (const UiBatch& b : list.batches)
        if (b.texture == font->atlasTexture()) batch = &b;
    ASSERT_NE(batch, nullptr);
    ASSERT_GE(batch->vertices.size(), 6u);
    // The first quad is the "A", drawn while the atlas was still small.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < 6; ++i) {
        lo = glm::min(lo, batch->vertices[i].uv);
        hi = glm::max(hi, batch->vertices[i].uv);
    }
    // Scaling by the final size exposes stale coordinates. Say a glyph at x 10 was stored as 10 /
    // 128 while the atlas was 128 wide: at 256 wide that would read as 20, not 10.
    const glm::vec2 size(atlas.width, atlas.height);
    const Glyph& a = font->glyph(U'A');
    EXPECT_NEAR(lo.x * size.x, a.atlasX, 0.01f);
    EXPECT_NEAR(lo.y * size.y, a.atlasY, 0.01f);
    EXPECT_NEAR(hi.x * size.x, a.atlasX + a.width, 0.01f);
    EXPECT_NEAR(hi.y * size.y, a.atlasY + a.height, 0.01f);
    // And the last quad, drawn after the growth, its own.
    lo = glm::vec2(1e9f), hi = glm::vec2(-1e9f);
    for (size_t i = batch->vertices.size() - 6; i < batch->vertices.size(); ++i) {
        lo = glm::min(lo, batch->vertices[i].uv);
        hi = glm::max(hi, batch->vertices[i].uv);
    }
    // The second text ends in a question mark, so the last six vertices are that glyph's quad.
    const Glyph& q = font->glyph(U'?');
    EXPECT_NEAR(lo.x * size.x, q.atlasX, 0.01f);
    EXPECT_NEAR(hi.y * size.y, q.atlasY + q.height, 0.01f);
}

}  // namespace
