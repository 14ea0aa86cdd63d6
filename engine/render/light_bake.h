#pragma once
// Light for geometry that never moves, worked out once on the CPU instead of for every pixel of
// every frame: the sky-to-ground ambient and every lamp that reaches, per vertex of a world-space
// copy of the mesh. Triangles are split where the lamps' light bends across them, so that
// blending between vertices stays close to what summing the lamps per pixel shows. The sun is
// left to the shader, since its shadow needs the shadow map.
//
// Splits depend on an edge's two end positions alone, so faces that share an edge (the sides of
// a box meeting at a corner) split it at the same points and no crack opens between them.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/sun_occlusion.h"

namespace eng {

struct BakeLamp {
    glm::vec3 position{0.0f};
    float range = 0.0f;
    glm::vec3 color{0.0f};  // colour × intensity
};

struct BakeLighting {
    glm::vec3 ambientSky{0.0f}, ambientGround{0.0f};
    std::vector<BakeLamp> lamps;
};

struct BakeOptions {
    float maxEdge = 4.0f;     // metres: longer edges within a lamp's reach are always split
    float minEdge = 0.3f;     // metres: shorter edges are never split
    float tolerance = 0.04f;  // light units: the error a straight blend may make along an edge
    size_t maxTriangles = 60000;
    // metres: the triangles are grouped by the square of this size their centre falls in, so a
    // view of one room can leave out the rest of a house-sized mesh (0: one group)
    float cellSize = 6.0f;
    // The still casters' shadows from the sun: when set, the triangles are grouped by whether the
    // sun certainly reaches them, certainly does not, or neither (SunClass).
    const SunOcclusion* sun = nullptr;
    // m²: the mesh's flat pieces this large or larger are kept as BakedMesh::surfaces (0: none)
    float surfaceArea = 0.25f;
};

// A flat convex piece of a baked mesh: a big triangle, or two that make a square (or another
// convex quad), corners in the triangles' winding.
struct BakedSurface {
    glm::vec3 corners[4];
    int count = 3;
};

// World-space vertices with their baked light (ambient + lamps, to multiply the albedo by).
struct BakedMesh {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec3> light;
    std::vector<uint32_t> indices;
    // Runs of `indices`, one a cell and sun class, each with a sphere round its triangles.
    struct Cell {
        uint32_t firstIndex = 0, indexCount = 0;
        glm::vec4 sphere{0.0f};         // centre, radius
        glm::vec3 lo{0.0f}, hi{0.0f};   // the box round its triangles
        SunClass sun = SunClass::Edge;  // Edge: not known, the sun's shadow is looked up per pixel
    };
    std::vector<Cell> cells;
    // The mesh's big flat pieces as it was given (before any split), placed. What they cover
    // hides what lies behind (coarse_depth.h).
    std::vector<BakedSurface> surfaces;
    size_t triangleCount() const { return indices.size() / 3; }
};

// The light a surface at `position` facing `normal` gets from the ambient and the lamps: the
// same sum the lit shader makes per pixel, without the sun.
glm::vec3 bakedLightAt(const BakeLighting& lighting, glm::vec3 position, glm::vec3 normal);

// Orders `m`'s triangles by their sun class (one a triangle, when given) and then by the ground
// cell (`cellSize` metres square) their centre falls in, and fills `m.cells` (one cell for all
// when cellSize is 0). bakeLighting ends with it.
void groupByCell(BakedMesh& m, float cellSize, const std::vector<SunClass>* classes = nullptr);

// `mesh` placed by `world`, split where the lamps need it, with each vertex's light.
BakedMesh bakeLighting(const Mesh& mesh, const glm::mat4& world, const BakeLighting& lighting,
                       const BakeOptions& options = {});

}  // namespace eng
