#pragma once
// Appends widget shapes to a draw-list batch as triangles in window pixels.
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_rect.h"

namespace eng {

struct UiGeometry {
    // A fan from pts[0] over pts[1..] (local units). Texture coordinates follow each point's place
    // inside `uvSpace`, mapped onto `uv` = (u0, v0, u1, v1) with v0 the image's top row.
    static void fan(UiBatch& batch, const std::vector<glm::vec2>& pts, const glm::mat3& toWindow, const UiRect& uvSpace,
                    const glm::vec4& uv, const glm::vec4& color);
    // A quad of local corners lo (bottom-left) .. hi (top-right) with explicit texture corners
    // (uvTopLeft, uvBottomRight).
    static void quad(UiBatch& batch, glm::vec2 lo, glm::vec2 hi, const glm::mat3& toWindow, glm::vec2 uvTopLeft,
                     glm::vec2 uvBottomRight, const glm::vec4& color);
};

}  // namespace eng
