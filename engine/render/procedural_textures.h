#pragma once
// Surface textures generated in code (wood planks, floor tiles, grass, brick, fabric), made once
// on first use and kept in the TextureRegistry. Each image tiles seamlessly and is one metre
// wide at texture scale 1.
#include "engine/render/material.h"
#include "engine/render/ui_draw_list.h"

namespace eng {

struct ProceduralTextures {
    // The registry id of the texture, generating it on the first call; 0 for None.
    static TextureId id(ProceduralTexture kind);
    // The pixels alone (RGBA8, size × size), for tests and tools.
    static CpuImage generate(ProceduralTexture kind, int size = 128);
    // A round, soft-edged white dot for particles (alpha falls off to the rim).
    static TextureId softDot();
};

}  // namespace eng
