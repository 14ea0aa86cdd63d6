#pragma once
// A textured quad in the world (footprints, signs, decals), in the object's local XY plane facing
// +Z, centred on the object. flipX mirrors the image left to right.
#include <glm/glm.hpp>

#include "engine/render/instance_list.h"
#include "engine/render/ui_draw_list.h"
#include "engine/scene/component.h"

namespace eng {

class SpriteRenderer : public Component, public InstanceList<SpriteRenderer> {
    ENG_COMPONENT(SpriteRenderer)
public:
    TextureId sprite = 0;        // a CpuImage in the TextureRegistry; 0 draws a plain quad
    glm::vec2 size{1.0f, 1.0f};  // metres, before the object's scale
    glm::vec4 color{1.0f};       // multiplies the image
    bool flipX = false;
    bool flipY = false;
};

}  // namespace eng
