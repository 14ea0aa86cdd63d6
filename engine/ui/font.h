#pragma once
// Font: one face at one pixel size, with the glyph atlas its glyphs are packed into.
// The atlas is a coverage image (channels == 1) in the TextureRegistry. It starts small and grows
// (to the right, then downwards) as glyphs are added, keeping every glyph where it is, so texture
// coordinates are computed from pixel positions at draw time; geometry already laid down this
// frame for the atlas is rescaled when it grows.
// Made and owned by FontLibrary.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/render/ui_draw_list.h"

struct FT_FaceRec_;

namespace eng {

// A glyph's bitmap and metrics in pixels.
struct Glyph {
    int width = 0, height = 0;   // bitmap size
    int left = 0, top = 0;       // bitmap offset from the pen: right, and up from the baseline
    float advance = 0.0f;        // pen movement
    int atlasX = 0, atlasY = 0;  // bitmap's top-left in the atlas
    bool inAtlas = false;        // false for empty glyphs (space) and when the atlas is full
};

class Font {
public:
    Font(FT_FaceRec_* face, int pixelSize);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return pixelSize_; }
    float ascender() const { return ascender_; }    // above the baseline, positive
    float descender() const { return descender_; }  // below the baseline, negative
    float lineHeight() const { return lineHeight_; }

    // Loads, rasterises and packs the glyph on first use.
    const Glyph& glyph(char32_t codepoint);
    float kerning(char32_t left, char32_t right);
    // Width in pixels of one line of text.
    float measure(std::u32string_view line);

    TextureId atlasTexture() const { return atlas_; }
    const CpuImage& atlas() const;

private:
    bool pack(int w, int h, int& x, int& y);
    void grow(int width, int height);
    void selectSize();

    FT_FaceRec_* face_;
    int pixelSize_;
    float ascender_ = 0.0f, descender_ = 0.0f, lineHeight_ = 0.0f;
    bool hasKerning_ = false;
    std::unordered_map<char32_t, Glyph> glyphs_;
    TextureId atlas_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool fullLogged_ = false;
};

}  // namespace eng
