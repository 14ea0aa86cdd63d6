#pragma once
// Triangle mesh data kept on the CPU, so physics and navigation can reuse the geometry the
// renderer draws. The renderer uploads it lazily (never in headless runs). Share meshes through
// std::shared_ptr<const Mesh>: a mesh is treated as immutable once handed to a renderer.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace eng {

// Axis-aligned box plus the sphere around it, in the mesh's local space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    float radius() const { return glm::length(extents()); }
};

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // unit length, one per position
    std::vector<glm::vec2> uvs;      // one per position; world-unit scaled on the builders' meshes
    std::vector<glm::vec4> colors;   // one per position; multiplies the material's base colour
    std::vector<uint32_t> indices;   // triangles, counter-clockwise seen from outside
    Bounds bounds;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Fills any missing normals/uvs/colours with defaults, trims the vectors to their sizes and
    // recomputes the bounds.
    void finish();
    void recalculateBounds();
};

}  // namespace eng
