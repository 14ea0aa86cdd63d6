/*
 * Finds or makes the font for a style and pixel size, opening each file's FreeType face once and
 * sharing it between sizes. font answers from the style map when it can and otherwise calls load,
 * which searches by file and size before making anything. A failure is remembered as null, so
 * later requests return at once without another attempt or log line.
 */
#include "engine/ui/font_library.h"

#include <ft2build.h>

#include <algorithm>
#include FT_FREETYPE_H

#include "engine/platform/log.h"
#include "engine/ui/font.h"

namespace eng {

struct FontLibraryState {
    FT_Library library = nullptr;
    std::string files[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    std::map<std::string, FT_Face> faces;  // by file; nullptr once loading has failed
    // Owns the fonts; byStyle only points into it, so an entry must not be erased while byStyle
    // still refers to it.
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts;
    // The frame loop asks every frame: a quick way from style and size to the font.
    std::map<std::pair<int, int>, Font*> byStyle;
};

FontLibrary& FontLibrary::instance() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::FontLibrary() : state_(std::make_unique<FontLibraryState>()) {
    if (FT_Init_FreeType(&state_->library) != 0) {
        state_->library = nullptr;
        log("UI: FreeType could not start; text will not be drawn");
    }
}

FontLibrary::~FontLibrary() {
    // Fonts keep a raw pointer to their face, so they go before the faces, and the faces before
    // the library that made them.
    state_->fonts.clear();
    for (auto& [file, face] : state_->faces)
        if (face) FT_Done_Face(face);
    if (state_->library) FT_Done_FreeType(state_->library);
}

void FontLibrary::setFontFile(FontStyle style, std::string path) {
    state_->files[style == FontStyle::Bold ? 1 : 0] = std::move(path);
    // This map's key lacks the file, so old entries would keep returning the previous file's
    // fonts.
    state_->byStyle.clear();
}

const std::string& FontLibrary::fontFile(FontStyle style) const {
    return state_->files[style == FontStyle::Bold ? 1 : 0];
}

Font* FontLibrary::font(FontStyle style, int pixelSize) {
    // Clamping before the key is built makes 300 and 400 share the entry for 256.
    pixelSize = std::clamp(pixelSize, 1, 256);
    const auto quick = std::make_pair(static_cast<int>(style), pixelSize);
    if (auto it = state_->byStyle.find(quick); it != state_->byStyle.end()) return it->second;
    Font* f = load(style, pixelSize);
    state_->byStyle[quick] = f;
    return f;
}

Font* FontLibrary::load(FontStyle style, int pixelSize) {
    const std::string& file = fontFile(style);
    auto key = std::make_pair(file, pixelSize);
    if (auto it = state_->fonts.find(key); it != state_->fonts.end()) return it->second.get();

    // The null entry goes in before loading, so isNew is true only on the first request for a
    // file.
    auto [faceIt, isNew] = state_->faces.try_emplace(file, nullptr);
    if (isNew && state_->library) {
        FT_Face face = nullptr;
        if (FT_New_Face(state_->library, file.c_str(), 0, &face) == 0) {
            faceIt->second = face;
        } else {
            log("UI: cannot load the font " + file +
                " (install fonts-dejavu-core or set another font file); text in this style will not be drawn");
        }
    }
    if (!faceIt->second) return nullptr;
    auto& slot = state_->fonts[key];
    slot = std::make_unique<Font>(faceIt->second, pixelSize);
    return slot.get();
}

}  // namespace eng
