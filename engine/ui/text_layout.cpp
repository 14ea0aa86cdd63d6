/*
 * Turns UTF-8 text into lines and placed glyphs, in font pixels with y down from the top of the
 * box. layoutText() decodes the bytes, has breakLines() split them at newlines and, when wrapping,
 * at spaces or inside long words, then walks each line with a pen. Widths come from the same Font
 * that supplies the glyphs, so breaking and placing belong to one pixel size.
 */
#include "engine/ui/text_layout.h"

#include <cmath>

namespace eng {

// The first byte gives the length and top bits, and each further byte adds six: C3 A9 gives 3,
// then 3 * 64 + 41 = 233, an é. A bad or cut-off sequence yields one U+FFFD and skips a single
// byte, so decoding picks up again at the next valid start.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

namespace {
// Splits an over-long piece into chunks that each fit (at least one character per chunk).
void breakInsideWord(Font& font, std::u32string& line, float maxWidth, std::vector<std::u32string>& out) {
    // Stopping at one character ends the loop even when the box is narrower than a glyph. What
    // remains stays in line, so the next word can join it.
    while (line.size() > 1 && font.measure(line) > maxWidth) {
        size_t fit = 1;
        while (fit < line.size() && font.measure(std::u32string_view(line).substr(0, fit + 1)) <= maxWidth) ++fit;
        out.push_back(line.substr(0, fit));
        line.erase(0, fit);
    }
}
}  // namespace

// Returns at least one line, even for empty text, and a final newline adds an empty one;
// layoutText() relies on this when it takes n - 1.
std::vector<std::u32string> breakLines(Font& font, std::u32string_view text, float maxWidth, bool wrap) {
    std::vector<std::u32string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find(U'\n', start);
        const std::u32string_view para = text.substr(start, nl == std::u32string_view::npos ? nl : nl - start);
        if (!wrap) {
            out.emplace_back(para);
        } else {
            std::u32string line;
            bool lineHasWord = false;
            size_t w = 0;
            while (true) {
                // Two spaces in a row give an empty word, which keeps the extra space.
                const size_t sp = para.find(U' ', w);
                const std::u32string_view word = para.substr(w, sp == std::u32string_view::npos ? sp : sp - w);
                std::u32string candidate = line;
                if (lineHasWord) candidate += U' ';
                candidate += word;
                // The first word is taken whatever its width and split afterwards. With one unit
                // per character and a width of 5, "ab cd efghijk" becomes "ab cd", "efghi" and
                // "jk".
                if (!lineHasWord || font.measure(candidate) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    out.push_back(line);
                    line = std::u32string(word);
                }
                lineHasWord = true;
                breakInsideWord(font, line, maxWidth, out);
                if (sp == std::u32string_view::npos) break;
                w = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

TextLayout layoutText(Font& font, std::string_view utf8, const TextLayoutParams& p) {
    TextLayout layout;
    std::u32string text = decodeUtf8(utf8);
    for (auto& c : text)
        if (c == U'\t' || c == U'\r') c = U' ';
    layout.lines = breakLines(font, text, p.boxWidth, p.wrap);

    const float step = font.lineHeight() * p.lineSpacing;
    const size_t n = layout.lines.size();
    // The last line adds its own extent, not a full step: three lines with step 40, ascender 30
    // and descender -8 take 80 + 38 = 118.
    layout.height = step * static_cast<float>(n - 1) + (font.ascender() - font.descender());

    // Relies on TextAlign listing its values row by row, three to a row: value 5 is row 1, column
    // 2, middle right.
    const int col = static_cast<int>(p.align) % 3;
    const int row = static_cast<int>(p.align) / 3;
    // Text taller than the box gives a negative start when centred or bottom-aligned, so it runs
    // out over the top.
    const float y0 = row == 0 ? 0.0f : row == 1 ? (p.boxHeight - layout.height) * 0.5f : p.boxHeight - layout.height;

    for (size_t i = 0; i < n; ++i) {
        const std::u32string& line = layout.lines[i];
        const float lw = font.measure(line);
        layout.width = std::max(layout.width, lw);
        float pen = col == 0 ? 0.0f : col == 1 ? (p.boxWidth - lw) * 0.5f : p.boxWidth - lw;
        // Whole pixels keep glyphs crisp when the box itself sits on whole pixels.
        pen = std::round(pen);
        // Rounded from the exact sum for each line, so the error does not build up down the text.
        const float baseline = std::round(y0 + font.ascender() + step * static_cast<float>(i));
        for (size_t k = 0; k < line.size(); ++k) {
            const Glyph& g = font.glyph(line[k]);
            // A glyph that is not in the atlas draws nothing but still moves the pen.
            if (g.inAtlas)
                layout.glyphs.push_back({{pen + static_cast<float>(g.left), baseline - static_cast<float>(g.top)}, g});
            pen += g.advance;
            if (k + 1 < line.size()) pen += font.kerning(line[k], line[k + 1]);
        }
    }
    return layout;
}

}  // namespace eng
