#pragma once
// Triangles for a static mesh collider, in the object's local space.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
};

}  // namespace eng
