/*
 * Turns local shapes into triangle lists in window pixels, appended to a batch without clearing
 * it. Positions go through the widget's toWindow matrix, while texture coordinates are flipped
 * vertically because local y points up and image rows run down.
 */
#include "engine/ui/ui_geometry.h"

#include "engine/ui/ui_layout.h"

namespace eng {
namespace {
UiVertex vertexAt(glm::vec2 local, const glm::mat3& toWindow, const UiRect& uvSpace, const glm::vec4& uv,
                  const glm::vec4& color) {
    // Keeps the division below finite when the rectangle has no width or height.
    const glm::vec2 size = glm::max(uvSpace.size(), glm::vec2(1e-6f));
    const glm::vec2 f = (local - uvSpace.min) / size;
    // With uv (0, 0, 1, 1), a point on the bottom edge has f.y = 0 and gets v = 1, the image's
    // last row; one on the top edge gets v = 0.
    return {UiLayout::apply(toWindow, local), {uv.x + f.x * (uv.z - uv.x), uv.w - f.y * (uv.w - uv.y)}, color};
}
}  // namespace

// N points give N - 2 triangles, and the outline is not closed here: a full loop must repeat its
// first rim point at the end.
void UiGeometry::fan(UiBatch& batch, const std::vector<glm::vec2>& pts, const glm::mat3& toWindow,
                     const UiRect& uvSpace, const glm::vec4& uv, const glm::vec4& color) {
    if (pts.size() < 3) return;
    const UiVertex centre = vertexAt(pts[0], toWindow, uvSpace, uv, color);
    UiVertex prev = vertexAt(pts[1], toWindow, uvSpace, uv, color);
    for (size_t i = 2; i < pts.size(); ++i) {
        const UiVertex next = vertexAt(pts[i], toWindow, uvSpace, uv, color);
        batch.vertices.push_back(centre);
        batch.vertices.push_back(prev);
        batch.vertices.push_back(next);
        prev = next;
    }
}

void UiGeometry::quad(UiBatch& batch, glm::vec2 lo, glm::vec2 hi, const glm::mat3& toWindow, glm::vec2 uvTopLeft,
                      glm::vec2 uvBottomRight, const glm::vec4& color) {
    const UiVertex bl{UiLayout::apply(toWindow, lo), {uvTopLeft.x, uvBottomRight.y}, color};
    const UiVertex br{UiLayout::apply(toWindow, {hi.x, lo.y}), uvBottomRight, color};
    const UiVertex tr{UiLayout::apply(toWindow, hi), {uvBottomRight.x, uvTopLeft.y}, color};
    const UiVertex tl{UiLayout::apply(toWindow, {lo.x, hi.y}), uvTopLeft, color};
    batch.vertices.insert(batch.vertices.end(), {bl, br, tr, bl, tr, tl});
}

}  // namespace eng
