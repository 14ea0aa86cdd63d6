#pragma once
// Surface textures generated in code (wood planks, floor tiles, grass, brick, fabric), registered
// in the TextureRegistry as made on use: drawn when first drawn, their pixels given back once on
// the GPU. Each image tiles seamlessly and is one metre wide at texture scale 1.
#include "engine/render/material.h"
#include "engine/render/ui_draw_list.h"

namespace eng {

struct ProceduralTextures {
    // The registry id of the texture, registering it on the first call; 0 for None.
    static TextureId id(ProceduralTexture kind);
    // The pixels alone (RGBA8, size × size), for tests and tools.
    static CpuImage generate(ProceduralTexture kind, int size = 128);
    // A round, soft-edged white dot for particles (alpha falls off to the rim).
    static TextureId softDot();
};

}  // namespace eng
