#include "engine/ui/font.h"

#include <ft2build.h>

#include <algorithm>
#include <cstring>
#include FT_FREETYPE_H

#include "engine/platform/log.h"
#include "engine/ui/solid_texel.h"

namespace eng {
namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 256;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 1;  // empty pixels between glyphs so filtering does not bleed
}  // namespace

Font::Font(FT_FaceRec_* face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
    selectSize();
    const FT_Size_Metrics& m = face_->size->metrics;
    ascender_ = static_cast<float>(m.ascender) / 64.0f;
    descender_ = static_cast<float>(m.descender) / 64.0f;
    lineHeight_ = static_cast<float>(m.height) / 64.0f;
    hasKerning_ = FT_HAS_KERNING(face_);

    CpuImage img;
    img.width = kAtlasWidth;
    img.height = kAtlasStartHeight;
    img.channels = 1;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
    // A fully covered 3×3 block at the top-left, for solid shapes sharing the text's batch.
    for (int y = kPadding; y < kPadding + 3; ++y)
        for (int x = kPadding; x < kPadding + 3; ++x) img.pixels[static_cast<size_t>(y) * img.width + x] = 255;
    atlas_ = TextureRegistry::instance().add(std::move(img));
    SolidTexel::add(atlas_, {kPadding + 1, kPadding + 1});
    shelfX_ = kPadding + 3 + kPadding;
    shelfY_ = kPadding;
    shelfHeight_ = 3;
}

// Fonts of one file share a face, so each use selects its own size first.
void Font::selectSize() { FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize_)); }

const CpuImage& Font::atlas() const { return *TextureRegistry::instance().get(atlas_); }

bool Font::pack(int w, int h, int& x, int& y) {
    CpuImage& img = *TextureRegistry::instance().get(atlas_);
    if (w + 2 * kPadding > img.width) return false;
    if (shelfX_ + w + kPadding > img.width) {  // next shelf
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = kPadding;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + kPadding > img.height) {
        if (img.height >= kAtlasMaxHeight) return false;
        // Rows run top to bottom, so growing keeps every packed glyph where it is.
        img.height = std::min(img.height * 2, kAtlasMaxHeight);
        img.pixels.resize(static_cast<size_t>(img.width) * img.height, 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Glyph& Font::glyph(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g;
    selectSize();
    if (FT_Load_Char(face_, codepoint, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            if (pack(g.width, g.height, g.atlasX, g.atlasY)) {
                CpuImage& img = *TextureRegistry::instance().get(atlas_);
                for (int row = 0; row < g.height; ++row)
                    std::memcpy(&img.pixels[static_cast<size_t>(g.atlasY + row) * img.width + g.atlasX],
                                bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, static_cast<size_t>(g.width));
                ++img.version;
                g.inAtlas = true;
            } else if (!fullLogged_) {
                fullLogged_ = true;
                log("UI: glyph atlas full at " + std::to_string(pixelSize_) + " px; some glyphs will not be drawn");
            }
        }
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

float Font::kerning(char32_t left, char32_t right) {
    if (!hasKerning_) return 0.0f;
    selectSize();
    FT_Vector delta{0, 0};
    FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right), FT_KERNING_DEFAULT, &delta);
    return static_cast<float>(delta.x) / 64.0f;
}

float Font::measure(std::u32string_view line) {
    float w = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        w += glyph(line[i]).advance;
        if (i + 1 < line.size()) w += kerning(line[i], line[i + 1]);
    }
    return w;
}

}  // namespace eng
