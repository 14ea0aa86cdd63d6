/*
 * Places the mesh's local bounding sphere in the world for culling; with no mesh it shrinks to a
 * point.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace eng {

glm::vec4 MeshRenderer::worldBoundingSphere() const {
    if (!mesh) return glm::vec4(transform().position(), 0.0f);
    const glm::mat4 m = transform().localToWorld();
    const glm::vec3 c = glm::vec3(m * glm::vec4(mesh->bounds.center(), 1.0f));
    // Scaled (1, 3, 2), the radius grows by 3.
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return glm::vec4(c, mesh->bounds.radius() * scale);
}

}  // namespace eng
