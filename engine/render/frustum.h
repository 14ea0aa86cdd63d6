#pragma once
// The six planes of a view volume, for culling bounding spheres.
#include <array>
#include <glm/glm.hpp>

namespace eng {

class Frustum {
public:
    // From a view-projection matrix (OpenGL clip space, -1..1 depth).
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the sphere lies wholly outside one plane.
    bool intersectsSphere(glm::vec3 center, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;  // normal (xyz, inward) and offset (w)
};

}  // namespace eng
