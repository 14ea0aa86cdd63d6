#pragma once
// Line breaking and placement of text inside a box, in the font's pixels.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font.h"

namespace eng {

// Where text sits in its box: vertical (upper, middle, lower) × horizontal (left, centre, right).
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLayoutParams {
    float boxWidth = 0.0f;   // pixels
    float boxHeight = 0.0f;  // pixels
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true;  // break lines at spaces (inside over-long words if need be) to fit the width
    float lineSpacing = 1.0f;
};

struct PlacedGlyph {
    glm::vec2 topLeft;  // bitmap's top-left in the box: pixels right and DOWN from the box's top-left
    Glyph glyph;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // only glyphs with a bitmap
    std::vector<std::u32string> lines;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // from the first line's ascender to the last line's descender
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s);
// The lines `text` breaks into at `maxWidth` pixels (honouring '\n'); without wrap, only at '\n'.
std::vector<std::u32string> breakLines(Font& font, std::u32string_view text, float maxWidth, bool wrap);
TextLayout layoutText(Font& font, std::string_view utf8, const TextLayoutParams& params);

}  // namespace eng
