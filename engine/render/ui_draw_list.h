#pragma once
// What the UI hands the renderer each frame: triangles in window pixels (origin top-left,
// y down), grouped by texture, in back-to-front order. The UI builds it headless too; only the
// GL renderer draws it.
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

// 0 means "no texture" (solid colour). Other ids come from TextureRegistry.
using TextureId = uint32_t;

struct UiVertex {
    glm::vec2 pos;  // pixels, top-left origin
    glm::vec2 uv;
    glm::vec4 color;  // premultiplied by nothing; straight alpha
};

struct UiBatch {
    TextureId texture = 0;
    bool alphaOnly = false;          // texture holds coverage in its red channel (glyph atlases)
    std::vector<UiVertex> vertices;  // triangles, three vertices each
};

struct UiDrawList {
    std::vector<UiBatch> batches;
    void clear() { batches.clear(); }
    // Appends to the last batch when it uses the same texture, else starts a new one.
    UiBatch& batchFor(TextureId tex, bool alphaOnly) {
        if (batches.empty() || batches.back().texture != tex || batches.back().alphaOnly != alphaOnly)
            batches.push_back({tex, alphaOnly, {}});
        return batches.back();
    }
};

// CPU-side images the renderer uploads lazily (headless: never). Owned by the registry.
struct CpuImage {
    int width = 0, height = 0;
    int channels = 4;             // 1 (coverage) or 4 (RGBA8)
    std::vector<uint8_t> pixels;  // rows top to bottom
    uint32_t version = 0;         // bumped when pixels change, so the renderer re-uploads
};

class TextureRegistry {
public:
    static TextureRegistry& instance();
    TextureId add(CpuImage image);
    // An image `make` draws the first time its pixels are asked for (main thread): art a level
    // may never show costs nothing until it is shown. Its pixels may be given back once they are
    // on the GPU, and are drawn again, the same, if asked for anew.
    TextureId addMadeOnUse(std::function<CpuImage()> make);
    // The image, its pixels made first when they are made on use and missing.
    CpuImage* get(TextureId id);
    // The image as it stands, making nothing: a made-on-use image not made yet has no pixels.
    const CpuImage* peek(TextureId id) const;
    // Gives back a made-on-use image's pixels; other images keep theirs, having no recipe.
    void dropPixels(TextureId id);
    void markChanged(TextureId id);

private:
    struct Entry {
        CpuImage image;
        std::function<CpuImage()> make;  // empty for images added whole
    };
    std::deque<Entry> images_;  // stable addresses
};

}  // namespace eng
