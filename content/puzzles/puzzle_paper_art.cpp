/*
 * Paints slips of ruled paper with centred text on the CPU and hands them out as texture ids. A
 * request is first turned into a text key; a key met before gives back its stored id, and a new
 * one registers a function that draws the slip later. That function lays down paper, rules and
 * rim, measures the lines, then blends their glyphs in from the font atlas pixel by pixel.
 */
#include "content/puzzles/puzzle_paper_art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/ui/font.h"
#include "engine/ui/font_library.h"
#include "engine/ui/text_layout.h"

namespace puzzles {
namespace {

// Pixels are rows of four bytes, red, green, blue, alpha, top row first. The image must have its
// size and pixels set before anything is drawn.
struct Canvas {
    eng::CpuImage img;
    void blend(int x, int y, glm::vec4 c, float coverage) {
        // Clipping here lets glyphs hang over the edge: what falls outside is dropped.
        if (x < 0 || y < 0 || x >= img.width || y >= img.height || coverage <= 0.0f) return;
        uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
        const float a = std::clamp(coverage * c.a, 0.0f, 1.0f);
        // Alpha is left as fill set it. At half coverage, a red byte of 252 under ink of 0.08
        // becomes 126 + 10.2, rounded to 136.
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(p[k] * (1.0f - a) + c[k] * 255.0f * a));
    }
    void fill(glm::vec4 c) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
                for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
            }
    }
    // The far edges x1 and y1 are exclusive.
    void rect(int x0, int y0, int x1, int y1, glm::vec4 c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) blend(x, y, c, 1.0f);
    }
};

// Writes one line with its left end at `x` and its baseline at `baseline`.
void write(Canvas& cv, eng::Font& font, const std::u32string& line, float x, float baseline, glm::vec4 ink) {
    float pen = x;
    char32_t previous = 0;
    for (char32_t ch : line) {
        if (previous) pen += font.kerning(previous, ch);
        const eng::Glyph& g = font.glyph(ch);
        if (g.inAtlas) {
            const eng::CpuImage& atlas = font.atlas();
            // The pen keeps its fraction and only the placing is rounded, so rounding errors don't
            // add up along the line.
            const int left = static_cast<int>(std::lround(pen)) + g.left;
            const int top = static_cast<int>(std::lround(baseline)) - g.top;
            for (int gy = 0; gy < g.height; ++gy)
                for (int gx = 0; gx < g.width; ++gx) {
                    const uint8_t cover =
                        atlas.pixels[static_cast<size_t>(g.atlasY + gy) * atlas.width + (g.atlasX + gx)];
                    cv.blend(left + gx, top + gy, ink, cover / 255.0f);
                }
        }
        // A glyph with no atlas pixels still moves the pen.
        pen += g.advance;
        previous = ch;
    }
}

// The art's recipe as text: the same slip asked for again, as every level load does, is the
// image already made.
std::string recipeKey(const std::vector<PaperLine>& lines, int width, int height) {
    std::string key = std::to_string(width) + "x" + std::to_string(height);
    for (eng::FontStyle style : {eng::FontStyle::Regular, eng::FontStyle::Bold})
        key += "|" + eng::FontLibrary::instance().fontFile(style);
    for (const PaperLine& l : lines) {
        // The length before the text keeps a "|" or "/" inside it from passing for a separator.
        key += "|" + std::to_string(l.text.size()) + ":" + l.text + "/" + std::to_string(l.pixelSize) + "/" +
               (l.bold ? "b" : "r");
        for (int k = 0; k < 4; ++k) key += "/" + std::to_string(l.ink[k]);
    }
    return key;
}

// The slip's picture; the same lines and size draw the same pixels every time.
eng::CpuImage drawPaper(const std::vector<PaperLine>& lines, int width, int height) {
    Canvas cv;
    cv.img.width = width;
    cv.img.height = height;
    cv.img.channels = 4;
    cv.img.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    cv.fill(kPaper);
    // Rules, a margin, and a slightly darker rim so the slip stands out on pale wood.
    const int rule = std::max(height / 10, 8);
    // At height 320 the step is 32, giving rules at 64, 96 and on to 288. The minimum of 8 keeps
    // the step from reaching zero.
    for (int y = rule * 2; y < height - 4; y += rule) cv.rect(4, y, width - 4, y + 2, kPaperRule);
    cv.rect(width / 10, 4, width / 10 + 3, height - 4, {0.92f, 0.45f, 0.45f, 1.0f});
    const glm::vec4 rim{0.80f, 0.74f, 0.60f, 1.0f};
    // The rim goes on last, over the ends of the rules.
    cv.rect(0, 0, width, 4, rim);
    cv.rect(0, height - 4, width, height, rim);
    cv.rect(0, 0, 4, height, rim);
    cv.rect(width - 4, 0, width, height, rim);

    struct Laid {
        eng::Font* font;
        std::u32string text;
        float width;
        glm::vec4 ink;
    };
    // Lines are measured first, since the first baseline depends on the height of the whole block.
    std::vector<Laid> laid;
    float total = 0.0f;
    for (const PaperLine& l : lines) {
        eng::Font* font = eng::FontLibrary::instance().font(l.bold ? eng::FontStyle::Bold : eng::FontStyle::Regular,
                                                            std::clamp(l.pixelSize, 1, 256));
        if (!font) continue;
        std::u32string text = eng::decodeUtf8(l.text);
        laid.push_back({font, text, font->measure(text), l.ink});
        total += font->ascender() - font->descender();
    }
    // A block of 120 on a 320 slip starts at 100; one taller than the slip starts above it and
    // loses both ends.
    float y = (height - total) * 0.5f;
    for (const Laid& one : laid) {
        const float baseline = y + one.font->ascender();
        write(cv, *one.font, one.text, (width - one.width) * 0.5f, baseline, one.ink);
        y += one.font->ascender() - one.font->descender();
    }
    return std::move(cv.img);
}

}  // namespace

// A slip lies hidden until it is found, so its picture is drawn when it is first shown.
eng::TextureId paperTexture(const std::vector<PaperLine>& lines, int width, int height) {
    static std::unordered_map<std::string, eng::TextureId> made;
    const std::string key = recipeKey(lines, width, height);
    if (auto it = made.find(key); it != made.end()) return it->second;
    // The lambda captures copies because it runs after the caller's lines may be gone.
    const eng::TextureId id = eng::TextureRegistry::instance().addMadeOnUse(
        [lines, width, height] { return drawPaper(lines, width, height); });
    made.emplace(key, id);
    return id;
}

}  // namespace puzzles
