// Baked light on the CPU: vertex light that blends to what per-pixel lamps give, splits only
// where lamps reach, and no cracks where faces meet.
#include "engine/render/light_bake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"

namespace eng {
namespace {

BakeLighting roomLight() {
    BakeLighting l;
    l.ambientSky = {0.5f, 0.54f, 0.62f};
    l.ambientGround = {0.34f, 0.31f, 0.27f};
    l.lamps.push_back({{1.0f, 1.2f, -0.5f}, 6.0f, {1.3f, 1.1f, 0.8f}});
    return l;
}

float maxComponent(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// The worst difference, over points spread inside every triangle, between the blended vertex
// light and the light summed exactly at the point.
float worstBlendError(const BakedMesh& m, const BakeLighting& l) {
    float worst = 0.0f;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; i + j <= 4; ++j) {
                const float u = float(i) / 4, v = float(j) / 4, w = 1 - u - v;
                const glm::vec3 p = m.positions[a] * u + m.positions[b] * v + m.positions[c] * w;
                const glm::vec3 n = glm::normalize(m.normals[a] * u + m.normals[b] * v + m.normals[c] * w);
                const glm::vec3 blended = m.light[a] * u + m.light[b] * v + m.light[c] * w;
                worst = std::max(worst, maxComponent(blended - bakedLightAt(l, p, n)));
            }
    }
    return worst;
}

TEST(LightBake, BlendedVertexLightFollowsTheLampAcrossABigFloor) {
    const BakeLighting l = roomLight();
    const auto floor = MeshBuilder::plane(12, 12);  // two triangles as built
    const BakedMesh raw = bakeLighting(*floor, glm::mat4(1.0f), {l.ambientSky, l.ambientGround, {}});
    EXPECT_EQ(raw.triangleCount(), floor->triangleCount()) << "no lamp: nothing to split";
    const BakedMesh baked = bakeLighting(*floor, glm::mat4(1.0f), l);
    EXPECT_GT(baked.triangleCount(), 50u);
    EXPECT_LT(baked.triangleCount(), 5000u);
    EXPECT_LT(worstBlendError(baked, l), 0.06f);
    // The same floor left whole shows what the splits are for.
    BakedMesh whole = raw;
    for (size_t i = 0; i < whole.positions.size(); ++i)
        whole.light[i] = bakedLightAt(l, whole.positions[i], whole.normals[i]);
    EXPECT_GT(worstBlendError(whole, l), 0.3f);
}

TEST(LightBake, PlacesTheMeshInTheWorldAndLightsItThere) {
    const BakeLighting l = roomLight();
    // A box turned on its side, 30 m away from the lamp: its faces keep their own ambient only.
    const glm::mat4 world = glm::rotate(glm::translate(glm::mat4(1.0f), {30, 0, 0}), glm::radians(90.0f), {0, 0, 1});
    const auto box = MeshBuilder::box({1, 2, 1});
    const BakedMesh m = bakeLighting(*box, world, l);
    ASSERT_EQ(m.positions.size(), box->positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(m.positions[i] - glm::vec3(world * glm::vec4(box->positions[i], 1))), 0.0f, 1e-4f);
        const glm::vec3 n = glm::vec3(world * glm::vec4(box->normals[i], 0));
        EXPECT_NEAR(glm::dot(m.normals[i], n), 1.0f, 1e-4f);
        const glm::vec3 ambient = glm::mix(l.ambientGround, l.ambientSky, n.y * 0.5f + 0.5f);
        EXPECT_LT(maxComponent(m.light[i] - ambient), 1e-4f);
    }
}

// A vertex lying inside another triangle's edge is a T-junction: the rasteriser may leave
// single pixels open along it.
TEST(LightBake, FacesMeetingAtAnEdgeSplitItAtTheSamePoints) {
    const BakeLighting l = roomLight();
    const BakedMesh m = bakeLighting(*MeshBuilder::box({3, 2.5f, 2}), glm::translate(glm::mat4(1.0f), {1, 0.5f, 0}), l);
    ASSERT_GT(m.triangleCount(), 12u);
    int tJunctions = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const glm::vec3 a = m.positions[m.indices[t + e]], b = m.positions[m.indices[t + (e + 1) % 3]];
            const glm::vec3 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            for (const glm::vec3& p : m.positions) {
                const float s = glm::dot(p - a, ab) / len2;
                if (s <= 1e-4f || s >= 1 - 1e-4f) continue;
                if (glm::length(a + ab * s - p) < 1e-5f) ++tJunctions;
            }
        }
    EXPECT_EQ(tJunctions, 0);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A bake groups its triangles by ground cell: every triangle is kept once, a cell's run holds
// only triangles whose centre lies in that cell, and its sphere holds all their corners.
TEST(LightBake, GroupsTrianglesByGroundCellWithBoundsRoundEach) {
    auto sortedTriangles = [](const BakedMesh& m) {
        std::vector<std::array<float, 9>> out;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            std::array<float, 9> tri{};
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c) tri[size_t(k * 3 + c)] = m.positions[m.indices[t + size_t(k)]][c];
            out.push_back(tri);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto floor = MeshBuilder::plane(24, 24, 4);  // 6 m squares from -12 to 12
    BakeOptions whole;
    whole.cellSize = 0;
    const BakedMesh one = bakeLighting(*floor, glm::mat4(1.0f), roomLight(), whole);
    ASSERT_EQ(one.cells.size(), 1u);
    EXPECT_EQ(one.cells[0].indexCount, one.indices.size());

    BakeOptions cells;
    cells.cellSize = 6.0f;
    const BakedMesh grouped = bakeLighting(*floor, glm::mat4(1.0f), roomLight(), cells);
    EXPECT_EQ(grouped.cells.size(), 16u) << "one square a cell";
    EXPECT_GT(grouped.triangleCount(), 32u) << "split by the lamp, within its squares";
    EXPECT_EQ(sortedTriangles(grouped), sortedTriangles(one)) << "the same triangles, only reordered";
    uint32_t next = 0;
    for (const BakedMesh::Cell& cell : grouped.cells) {
        EXPECT_EQ(cell.firstIndex, next) << "runs follow each other without gaps";
        next += cell.indexCount;
        glm::ivec2 cellOfRun(0);
        for (uint32_t i = cell.firstIndex; i < cell.firstIndex + cell.indexCount; i += 3) {
            glm::vec3 centre(0.0f);
            for (uint32_t k = 0; k < 3; ++k) {
                const glm::vec3 p = grouped.positions[grouped.indices[i + k]];
                centre += p / 3.0f;
                EXPECT_LE(glm::length(p - glm::vec3(cell.sphere)), cell.sphere.w + 1e-4f);
            }
            const glm::ivec2 c(int(std::floor(centre.x / 6.0f)), int(std::floor(centre.z / 6.0f)));
            if (i == cell.firstIndex) cellOfRun = c;
            EXPECT_EQ(c, cellOfRun) << "one cell's triangles in a run";
        }
        EXPECT_NEAR(cell.sphere.w, 3.0f * std::sqrt(2.0f), 1e-3f) << "round its square, no more";
    }
    EXPECT_EQ(next, grouped.indices.size());
}

// The big flat pieces kept for hiding what lies behind them: each face of a box as one square in
// its winding (facing out), placed; faces smaller than the least area, and a bent pair of
// triangles, are not kept as squares.
TEST(LightBake, KeepsABoxsBigFacesAsSquaresFacingOut) {
    const glm::vec3 at{5, 1, -2};
    const BakedMesh m = bakeLighting(*MeshBuilder::box({2, 2, 2}), glm::translate(glm::mat4(1.0f), at), {});
    ASSERT_EQ(m.surfaces.size(), 6u);
    for (const BakedSurface& s : m.surfaces) {
        ASSERT_EQ(s.count, 4);
        const glm::vec3 centre = (s.corners[0] + s.corners[1] + s.corners[2] + s.corners[3]) * 0.25f;
        const glm::vec3 n = glm::cross(s.corners[1] - s.corners[0], s.corners[2] - s.corners[0]);
        EXPECT_NEAR(glm::length(n), 4.0f, 1e-4f) << "a whole 2 m face";
        EXPECT_GT(glm::dot(n, centre - at), 0.0f) << "facing out";
        EXPECT_NEAR(glm::length(centre - at), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(bakeLighting(*MeshBuilder::box({0.4f, 0.4f, 0.4f}), glm::mat4(1.0f), {}).surfaces.empty());

    Mesh bent;  // two triangles sharing an edge, folded 90° along it
    bent.positions = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 0, -2}};
    bent.indices = {0, 1, 2, 2, 1, 3};
    bent.finish();
    const BakedMesh b = bakeLighting(bent, glm::mat4(1.0f), {});
    ASSERT_EQ(b.surfaces.size(), 2u);
    EXPECT_EQ(b.surfaces[0].count, 3);
    EXPECT_EQ(b.surfaces[1].count, 3);
}

}  // namespace
}  // namespace eng
