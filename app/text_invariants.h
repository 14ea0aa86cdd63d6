#pragma once
// The "texts" invariant: every text drawn lies inside its own box and inside the window, at the
// window size of the run. The text is laid out as it is drawn (same font size in pixels, same
// breaking) and its glyphs' ink is compared with the box, so a line that runs past its button or
// a paragraph that spills over what stands below it is caught, in any scene.
#include <map>
#include <string>

#include "engine/ui/ui_rect.h"

namespace eng {
class Text;
class UiTree;
}  // namespace eng

namespace app {

class InvariantLog;

class TextInvariants {
public:
    explicit TextInvariants(InvariantLog& log) : log_(log) {}
    void afterFrame(const eng::UiTree& tree);

    // Window pixels a glyph's ink may reach past the box: the rounding of a fitted line.
    static constexpr float kTolerancePx = 1.5f;

private:
    // A text's ink in its box's units, kept while the text and its box stay as they were.
    struct Ink {
        std::string text;
        int pixelSize = 0;
        int style = 0;
        eng::UiRect box;
        bool wrap = true;
        int align = 0;
        float lineSpacing = 1.0f;
        bool any = false;  // any glyph with a bitmap
        eng::UiRect ink;
    };
    const Ink& inkOf(const eng::Text& text, const eng::UiRect& box, float canvasScale);

    InvariantLog& log_;
    std::map<const eng::Text*, Ink> cache_;
};

}  // namespace app
