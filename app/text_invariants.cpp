/*
 * Checks each frame that the glyphs of visible texts stay within their node's box and within the
 * window, and reports those that do not to the invariant log. afterFrame walks the tree's nodes
 * and their graphics, gets a text's ink rectangle in the node's own units from inkOf, then maps it
 * to window pixels to compare. Layout is the costly step, so inkOf keeps its result per text
 * object and repeats the work only when an input it compares has changed.
 */
#include "app/text_invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/invariant_log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_tree.h"

namespace app {
namespace {

constexpr size_t kCacheLimit = 4096;

// The pixel size the text is rasterised at, as it is drawn.
int pixelSizeFor(float fontSize, float scale) {
    // The lower bound of 1 also keeps the division by this size in inkOf away from zero.
    return std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, 256);
}

std::string rectText(const eng::UiRect& r) {
    char s[96];
    std::snprintf(s, sizeof s, "[%.0f, %.0f, %.0f x %.0f]", r.min.x, r.min.y, r.width(), r.height());
    return s;
}

// The window-pixel box round a rectangle of a node's own units.
eng::UiRect toWindow(const glm::mat3& m, const eng::UiRect& r) { return eng::UiLayout::bounds(m, r); }

}  // namespace

const TextInvariants::Ink& TextInvariants::inkOf(const eng::Text& text, const eng::UiRect& box, float canvasScale) {
    const int px = pixelSizeFor(text.fontSize, canvasScale);
    // Clearing has to come before the reference into the map is taken, or that reference would
    // dangle.
    if (cache_.size() > kCacheLimit) cache_.clear();  // texts of scenes long gone
    Ink& ink = cache_[&text];
    const int style = static_cast<int>(text.style), align = static_cast<int>(text.alignment);
    // A new entry has pixelSize 0, which no clamped size equals, so it never passes for a hit.
    if (ink.pixelSize == px && ink.text == text.text && ink.style == style && ink.box.min == box.min &&
        ink.box.max == box.max && ink.wrap == text.wrap && ink.align == align && ink.lineSpacing == text.lineSpacing)
        return ink;
    // The inputs are stored before the early return, so a text without ink is remembered as such
    // too.
    ink = Ink{text.text, px, style, box, text.wrap, align, text.lineSpacing, false, {}};
    eng::Font* font = eng::FontLibrary::instance().font(text.style, px);
    if (!font || text.text.empty() || text.fontSize <= 0.0f) return ink;
    // Box units per raster pixel: font size 20 at scale 1.5 gives 30 pixels and a unit of 2/3, so
    // a box 200 wide is laid out 300 pixels wide.
    const float unit = text.fontSize / static_cast<float>(px);
    eng::TextLayoutParams params;
    params.boxWidth = box.width() / unit;
    params.boxHeight = box.height() / unit;
    params.align = text.alignment;
    params.wrap = text.wrap;
    params.lineSpacing = text.lineSpacing;
    const eng::TextLayout layout = eng::layoutText(*font, text.text, params);
    const glm::vec2 origin(box.min.x, box.max.y);  // the box's top-left; y runs up
    for (const eng::PlacedGlyph& g : layout.glyphs) {
        const glm::vec2 lo = origin + glm::vec2(g.topLeft.x, -(g.topLeft.y + g.glyph.height)) * unit;
        const glm::vec2 hi = origin + glm::vec2(g.topLeft.x + g.glyph.width, -g.topLeft.y) * unit;
        // The first glyph seeds the rectangle; otherwise the default one would be merged into the
        // ink.
        if (!ink.any) ink.ink = {lo, hi};
        ink.ink.min = glm::min(ink.ink.min, lo);
        ink.ink.max = glm::max(ink.ink.max, hi);
        ink.any = true;
    }
    return ink;
}

void TextInvariants::afterFrame(const eng::UiTree& tree) {
    const eng::UiRect window{glm::vec2(0.0f), tree.windowSize()};
    const std::string scene = eng::engine().scenes().activeSceneName();
    for (const eng::UiNode& n : tree.nodes()) {
        for (int i = 0; i < n.graphicCount; ++i) {
            const auto* text = dynamic_cast<const eng::Text*>(tree.graphics()[static_cast<size_t>(n.firstGraphic + i)]);
            if (!text || text->color.a * n.tint.a <= 0.01f) continue;
            const Ink& ink = inkOf(*text, n.frame.rect, n.frame.canvasScale);
            if (!ink.any) continue;
            const eng::UiRect drawn = toWindow(n.frame.toWindow, ink.ink);
            const eng::UiRect box = n.windowBounds();
            const float t = kTolerancePx;
            auto inside = [t](const eng::UiRect& a, const eng::UiRect& b) {
                return a.min.x >= b.min.x - t && a.min.y >= b.min.y - t && a.max.x <= b.max.x + t &&
                       a.max.y <= b.max.y + t;
            };
            const std::string size = std::to_string(static_cast<int>(window.width())) + "x" +
                                     std::to_string(static_cast<int>(window.height()));
            const std::string what = n.object->path() + " \"" + text->text + "\" in " + scene + " at " + size;
            // Ink outside both box and window is reported once, as a box failure.
            if (!inside(drawn, box))
                log_.broken("texts", "box " + n.object->path() + " " + text->text,
                            what + ": its ink " + rectText(drawn) + " runs out of its box " + rectText(box));
            else if (!inside(drawn, window))
                log_.broken("texts", "window " + n.object->path() + " " + text->text,
                            what + ": its ink " + rectText(drawn) + " runs off the window");
        }
    }
}

}  // namespace app
