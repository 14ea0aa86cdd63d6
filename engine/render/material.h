#pragma once
// How a surface looks: a base colour, an optional texture generated in code, and emission for
// things that glow (lamp bulbs, screens). Plain data, cheap to copy; no GL objects.
#include <glm/glm.hpp>

namespace eng {

enum class ProceduralTexture { None, Wood, Tiles, Grass, Brick, Fabric };

struct Material {
    glm::vec4 baseColor{1.0f};  // straight alpha; multiplies the texture and the vertex colours
    ProceduralTexture texture = ProceduralTexture::None;
    float textureScale = 1.0f;  // texture repeats per metre of the mesh's UVs
    glm::vec3 emission{0.0f};   // added after lighting, linear colour

    static Material color(glm::vec4 c) {
        Material m;
        m.baseColor = c;
        return m;
    }
    static Material textured(ProceduralTexture t, glm::vec4 tint = glm::vec4(1.0f), float scale = 1.0f) {
        Material m;
        m.baseColor = tint;
        m.texture = t;
        m.textureScale = scale;
        return m;
    }
};

}  // namespace eng
