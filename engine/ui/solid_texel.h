#pragma once
// Coverage atlases (glyph atlases) keep a small block of fully covered texels, so that solid
// shapes drawn between texts can join the text's batch instead of starting a new one: one draw
// call for a whole menu instead of one per widget. Main thread only.
#include <glm/glm.hpp>

#include "engine/render/ui_draw_list.h"

namespace eng {

struct SolidTexel {
    // `centrePx` is a texel in the middle of a fully covered block of at least 3×3.
    static void add(TextureId atlas, glm::ivec2 centrePx);
    // The texture coordinate of that texel at the atlas's current size; false when `atlas` has none.
    static bool uvOf(TextureId atlas, glm::vec2& uv);
};

}  // namespace eng
