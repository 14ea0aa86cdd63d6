#include "engine/ui/solid_texel.h"

#include <unordered_map>

namespace eng {
namespace {
std::unordered_map<TextureId, glm::ivec2>& texels() {
    static std::unordered_map<TextureId, glm::ivec2> map;
    return map;
}
}  // namespace

void SolidTexel::add(TextureId atlas, glm::ivec2 centrePx) { texels()[atlas] = centrePx; }

bool SolidTexel::uvOf(TextureId atlas, glm::vec2& uv) {
    auto it = texels().find(atlas);
    if (it == texels().end()) return false;
    const CpuImage* img = TextureRegistry::instance().get(atlas);
    if (!img || img->width <= 0 || img->height <= 0) return false;
    // The atlas grows, so the coordinate is worked out from its size now.
    uv = (glm::vec2(it->second) + 0.5f) / glm::vec2(img->width, img->height);
    return true;
}

}  // namespace eng
