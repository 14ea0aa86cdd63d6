#pragma once
// Meshes built in code for the low-poly art: primitives centred on the origin (Y up) and merged
// meshes of several parts. UVs are in world units (one texture repeat per metre at scale 1), so
// a tiled floor keeps its tile size whatever the floor's size. Vertex colours are white except in
// merged meshes, where each part carries its own colour.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace eng {

// One piece of a merged mesh: a mesh placed by `transform` and tinted by `color`.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};
    glm::vec4 color{1.0f};
};

struct MeshBuilder {
    // `size` is the full size along each axis (metres).
    static std::shared_ptr<Mesh> box(glm::vec3 size);
    // A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
    static std::shared_ptr<Mesh> roundedBox(glm::vec3 size, float radius, int segments = 3);
    // Axis along Y, from -height/2 to +height/2.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 16);
    // Base at -height/2, apex at +height/2.
    static std::shared_ptr<Mesh> cone(float radius, float height, int segments = 16);
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 16, int rings = 12);
    // The upper half of sphere(radius, segments, rings): its rows from the pole at +Y down to the
    // equator at y = 0, where it is left open. For a bump whose other half sits hidden inside
    // something closed (a pupil in an eye), at half the triangles.
    static std::shared_ptr<Mesh> hemisphere(float radius, int segments = 16, int rings = 12);
    // Total height includes both caps (at least 2 × radius); axis along Y.
    static std::shared_ptr<Mesh> capsule(float radius, float height, int segments = 16, int rings = 8);
    // Flat on XZ facing +Y, `subdivisions` quads along each side.
    static std::shared_ptr<Mesh> plane(float width, float depth, int subdivisions = 1);
    // One mesh of all parts; mirrored parts keep their outside facing out.
    static std::shared_ptr<Mesh> merge(const std::vector<MeshPart>& parts);
    // `shape` stretched and moved so that its box is `to`: a coarse stand-in that covers a
    // detailed mesh, box for box (a far figure's shadow caster, say). An axis along which `shape`
    // is flat is only moved.
    static std::shared_ptr<Mesh> fitted(const std::shared_ptr<const Mesh>& shape, const Bounds& to);
};

}  // namespace eng
