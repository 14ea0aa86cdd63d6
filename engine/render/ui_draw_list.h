#pragma once
// What the UI hands the renderer each frame: triangles in window pixels (origin top-left,
// y down), grouped by texture, in back-to-front order. The UI builds it headless too; only the
// GL renderer draws it.
#include <cstdint>
#include <deque>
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
    CpuImage* get(TextureId id);
    void markChanged(TextureId id);

private:
    std::deque<CpuImage> images_;  // stable addresses
};

}  // namespace eng
