/*
 * Turns a string into textured quads in a draw batch. Drawing and ink bounds both go through one
 * cached layout, made in font pixels with y down; each then scales it to canvas units and flips it
 * to y up. Measuring lays the string out afresh and leaves the cache alone. The cache is mutable,
 * so even const calls may rewrite it.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/font.h"
#include "engine/ui/ui_geometry.h"

namespace eng {
namespace {
// Rounds to a whole pixel size within 1..256: 36 at scale 1.5 gives 54, while 36 at scale 10 stops
// at 256. Callers divide fontSize by the result, so the text keeps its canvas size despite
// rounding or clamping.
int pixelSizeFor(float fontSize, float scale) {
    return std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, 256);
}

bool sameParams(const TextLayoutParams& a, const TextLayoutParams& b) {
    return a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight && a.align == b.align && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing;
}
}  // namespace

glm::vec2 Text::measure(const std::string& s, float fontSize, FontStyle style, float maxWidth) {
    const int px = pixelSizeFor(fontSize, 1.0f);
    Font* font = FontLibrary::instance().font(style, px);
    if (!font) return glm::vec2(0.0f);
    const float unit = fontSize / static_cast<float>(px);
    TextLayoutParams p;
    // An unlimited width becomes the largest float with wrapping off, so no infinity reaches the
    // layout.
    p.boxWidth = std::isfinite(maxWidth) ? maxWidth / unit : std::numeric_limits<float>::max();
    p.wrap = std::isfinite(maxWidth);
    const TextLayout layout = layoutText(*font, s, p);
    return glm::vec2(layout.width, layout.height) * unit;
}

// On null, `unit` and `fontOut` are left untouched. The returned pointer refers to the cache, so a
// later call with other inputs overwrites what it points to.
const TextLayout* Text::layoutFor(const UiRect& rect, float canvasScale, float& unit, Font** fontOut) const {
    if (text.empty() || fontSize <= 0.0f) return nullptr;
    const int px = pixelSizeFor(fontSize, canvasScale);
    Font* font = FontLibrary::instance().font(style, px);
    if (!font) return nullptr;
    unit = fontSize / static_cast<float>(px);  // canvas units per font pixel

    TextLayoutParams params;
    params.boxWidth = rect.width() / unit;
    params.boxHeight = rect.height() / unit;
    params.align = alignment;
    params.wrap = wrap;
    params.lineSpacing = lineSpacing;
    // Colours, outline and shadow are absent from this test because they are applied after layout;
    // changing them costs no new layout. Only one entry is kept, so alternating between two scales
    // or box sizes rebuilds it each time.
    if (!cache_.valid || cache_.text != text || cache_.pixelSize != px || cache_.style != style ||
        !sameParams(cache_.params, params)) {
        cache_.layout = layoutText(*font, text, params);
        cache_.text = text;
        cache_.pixelSize = px;
        cache_.style = style;
        cache_.params = params;
        cache_.valid = true;
    }
    if (fontOut) *fontOut = font;
    return &cache_.layout;
}

UiRect Text::inkBounds(const UiRect& rect, float canvasScale) const {
    float unit = 1.0f;
    const TextLayout* layout = layoutFor(rect, canvasScale, unit);
    if (!layout || layout->glyphs.empty()) return {};
    const glm::vec2 origin(rect.min.x, rect.max.y);
    // Starts inside out, so the first glyph sets both corners.
    UiRect ink{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const PlacedGlyph& pg : layout->glyphs) {
        // With the box top at 100, unit 0.5, topLeft.y 10 and height 20, the glyph spans y 85 to
        // 95.
        const glm::vec2 lo = origin + glm::vec2(pg.topLeft.x, -(pg.topLeft.y + pg.glyph.height)) * unit;
        const glm::vec2 hi = origin + glm::vec2(pg.topLeft.x + pg.glyph.width, -pg.topLeft.y) * unit;
        ink.min = glm::min(ink.min, lo);
        ink.max = glm::max(ink.max, hi);
    }
    if (outline) {
        ink.min -= glm::vec2(outlineWidth);
        ink.max += glm::vec2(outlineWidth);
    }
    // Joins the box with its shifted copy: (0,0)-(10,10) with offset (2,-2) becomes
    // (0,-2)-(12,10).
    if (shadow) {
        ink.min = glm::min(ink.min, ink.min + shadowOffset);
        ink.max = glm::max(ink.max, ink.max + shadowOffset);
    }
    return ink;
}

void Text::draw(UiDrawContext& ctx) const {
    float unit = 1.0f;
    Font* font = nullptr;
    if (!layoutFor(ctx.rect, ctx.canvasScale, unit, &font)) return;

    if (cache_.layout.glyphs.empty()) return;
    const CpuImage& atlas = font->atlas();
    const glm::vec2 atlasSize(static_cast<float>(atlas.width), static_cast<float>(atlas.height));
    UiBatch& batch = ctx.list.batchFor(font->atlasTexture(), true);
    const glm::vec2 origin(ctx.rect.min.x, ctx.rect.max.y);  // box top-left in local units

    auto emit = [&](glm::vec2 offset, const glm::vec4& colour) {
        if (colour.a <= 0.0f) return;
        for (const PlacedGlyph& pg : cache_.layout.glyphs) {
            const Glyph& g = pg.glyph;
            // Must place glyphs exactly as inkBounds does, or the reported bounds drift from what
            // is drawn.
            const glm::vec2 lo = origin + offset + glm::vec2(pg.topLeft.x, -(pg.topLeft.y + g.height)) * unit;
            const glm::vec2 hi = origin + offset + glm::vec2(pg.topLeft.x + g.width, -pg.topLeft.y) * unit;
            const glm::vec2 uv0 = glm::vec2(g.atlasX, g.atlasY) / atlasSize;
            const glm::vec2 uv1 = glm::vec2(g.atlasX + g.width, g.atlasY + g.height) / atlasSize;
            UiGeometry::quad(batch, lo, hi, ctx.toWindow, uv0, uv1, colour);
        }
    };
    // Order matters: later quads cover earlier ones, so the shadow goes first and the fill last.
    if (shadow) emit(shadowOffset, shadowColor * ctx.tint);
    if (outline) {
        // Diagonals use 0.7071 so that every copy sits outlineWidth away: a width of 2 moves them
        // about 1.41 on each axis.
        static const glm::vec2 kDirs[8] = {{1, 0},
                                           {-1, 0},
                                           {0, 1},
                                           {0, -1},
                                           {0.7071f, 0.7071f},
                                           {-0.7071f, 0.7071f},
                                           {0.7071f, -0.7071f},
                                           {-0.7071f, -0.7071f}};
        for (const auto& d : kDirs) emit(d * outlineWidth, outlineColor * ctx.tint);
    }
    emit(glm::vec2(0.0f), color * ctx.tint);
}

}  // namespace eng
