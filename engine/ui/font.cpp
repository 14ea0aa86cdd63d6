#include "engine/ui/font.h"

#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include FT_FREETYPE_H

#include "engine/platform/log.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/solid_texel.h"

namespace eng {
namespace {
constexpr int kAtlasMaxWidth = 1024;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 1;  // empty pixels between glyphs so filtering does not bleed

// A screen's text draws a few dozen glyphs of each size, so an atlas starts about one line of
// some eight glyphs big and doubles when it must: wider first, while the current row can go on,
// then taller.
int startWidth(int pixelSize) {
    int w = 128;
    while (w < kAtlasMaxWidth && w < pixelSize * 8) w *= 2;
    return w;
}

// Glyph texture coordinates are fractions of the atlas's size, so the geometry the UI has laid
// down this frame with an atlas that then grows is rescaled to the new size.
void rescaleFrameUvs(TextureId atlas, glm::vec2 scale) {
    for (UiBatch& b : frameUiDrawList().batches)
        if (b.texture == atlas)
            for (UiVertex& v : b.vertices) v.uv *= scale;
}
}  // namespace

Font::Font(FT_FaceRec_* face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
    selectSize();
    const FT_Size_Metrics& m = face_->size->metrics;
    ascender_ = static_cast<float>(m.ascender) / 64.0f;
    descender_ = static_cast<float>(m.descender) / 64.0f;
    lineHeight_ = static_cast<float>(m.height) / 64.0f;
    hasKerning_ = FT_HAS_KERNING(face_);

    CpuImage img;
    img.width = startWidth(pixelSize_);
    img.height = std::min(static_cast<int>(std::ceil(lineHeight_)) + 4 * kPadding + 3, kAtlasMaxHeight);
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

void Font::grow(int width, int height) {
    CpuImage& img = *TextureRegistry::instance().get(atlas_);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width], &img.pixels[static_cast<size_t>(y) * img.width],
                    static_cast<size_t>(img.width));
    rescaleFrameUvs(atlas_, glm::vec2(static_cast<float>(img.width) / static_cast<float>(width),
                                      static_cast<float>(img.height) / static_cast<float>(height)));
    img.pixels = std::move(pixels);
    img.width = width;
    img.height = height;
    ++img.version;
}

bool Font::pack(int w, int h, int& x, int& y) {
    const CpuImage& img = *TextureRegistry::instance().get(atlas_);
    if (w + 2 * kPadding > kAtlasMaxWidth || h + 2 * kPadding > kAtlasMaxHeight) return false;
    if (shelfX_ + w + kPadding > img.width) {
        int width = img.width;
        while (shelfX_ + w + kPadding > width && width < kAtlasMaxWidth) width *= 2;
        if (shelfX_ + w + kPadding <= width) {
            grow(width, img.height);  // the row goes on to the right
        } else {
            shelfY_ += shelfHeight_ + kPadding;  // next row
            shelfX_ = kPadding;
            shelfHeight_ = 0;
        }
    }
    if (shelfY_ + h + kPadding > img.height) {
        if (shelfY_ + h + kPadding > kAtlasMaxHeight) return false;
        int height = img.height;
        while (shelfY_ + h + kPadding > height) height = std::min(height * 2, kAtlasMaxHeight);
        // Rows run top to bottom, so growing keeps every packed glyph where it is.
        grow(img.width, height);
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
