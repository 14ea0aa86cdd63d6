#include "engine/render/mesh.h"

namespace eng {

void Mesh::finish() {
    const size_t n = positions.size();
    if (normals.size() != n) normals.resize(n, glm::vec3(0, 1, 0));
    if (uvs.size() != n) uvs.resize(n, glm::vec2(0.0f));
    if (colors.size() != n) colors.resize(n, glm::vec4(1.0f));
    // Builders append as they go; a finished mesh is kept for as long as it is drawn, so it
    // gives back what its vectors grew beyond its size.
    const auto fit = [](auto& v) {
        if (v.capacity() - v.size() > v.size() / 16) v.shrink_to_fit();
    };
    fit(positions);
    fit(normals);
    fit(uvs);
    fit(colors);
    fit(indices);
    recalculateBounds();
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    bounds.min = bounds.max = positions[0];
    for (const auto& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

}  // namespace eng
