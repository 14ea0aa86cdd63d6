/*
 * Checks generated meshes by their geometry instead of by stored vertex lists. The helpers look at
 * one mesh each: its buffers, normals and bounds, its enclosed volume, whether its surface closes,
 * and which way its faces point. The closing test rests on weld, which gives vertices at one place
 * a common number. The tests run shapes through these helpers and add what is special to each,
 * such as the hemisphere's open rim, the places and tints of merged parts or the normals of a
 * stretched surface.
 */
#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

namespace eng {
namespace {

constexpr float kPi = 3.14159265f;

// Vertices at the same place count as one, so hard edges (split normals) still close.
std::vector<uint32_t> weld(const Mesh& m) {
    // Keys are positions rounded to a ten-thousandth of a unit, so 0.5 and 0.50001 both become
    // 5000 and share an id.
    std::map<std::tuple<long, long, long>, uint32_t> ids;
    std::vector<uint32_t> out;
    for (const auto& p : m.positions) {
        auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        // emplace leaves an entry that is already there alone and returns it, so a repeated place
        // gets its first id back, and a new one the next number in turn.
        out.push_back(ids.emplace(key, uint32_t(ids.size())).first->second);
    }
    return out;
}

// Adds up the signed tetrahedra between the origin and each triangle. On a closed surface the
// parts outside the shape cancel, wherever the origin lies. Triangles wound counter-clockwise seen
// from outside count as positive, so a shape turned inside out gives a negative volume. A unit box
// round the origin has 12 triangles of 1/12 each, together 1.
double signedVolume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::dvec3 a(m.positions[m.indices[i]]), b(m.positions[m.indices[i + 1]]),
            c(m.positions[m.indices[i + 2]]);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// The fatal assertions stop at the first bad element, so a broken mesh does not flood the log.
// They leave this helper only, not the calling test, and need it to return void.
void expectWellFormed(const Mesh& m, const std::string& what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    EXPECT_EQ(m.indices.size() % 3, 0u) << what;
    EXPECT_EQ(m.normals.size(), m.positions.size()) << what;
    EXPECT_EQ(m.uvs.size(), m.positions.size()) << what;
    EXPECT_EQ(m.colors.size(), m.positions.size()) << what;
    // Has to come before the triangle loop below, which reads positions through these indices.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size()) << what;
    for (const auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
    // Shows only that the bounds hold every vertex; that they are no larger is left to the tests
    // that compare sizes.
    for (const auto& p : m.positions) {
        ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, m.bounds.min - 1e-5f))) << what;
        ASSERT_TRUE(glm::all(glm::lessThanEqual(p, m.bounds.max + 1e-5f))) << what;
    }
    // No triangle is degenerate.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        // The cross product's length is twice the triangle's area.
        ASSERT_GT(glm::length(glm::cross(b - a, c - a)), 1e-8f) << what << " triangle " << i / 3;
    }
}

// Closed and consistently wound: every welded edge is used once in each direction.
void expectClosed(const Mesh& m, const std::string& what) {
    // Without welding, a box's faces share no indices, and every face would seem to have open
    // edges all round.
    const auto id = weld(m);
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    // Triangles 0 1 2 and 2 1 3 walk their shared edge as 1→2 and 2→1. Were the second wound 1 2
    // 3, it would walk 1→2 again and the count would reach 2.
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) ++edges[{id[m.indices[i + k]], id[m.indices[i + (k + 1) % 3]]}];
    for (const auto& [e, count] : edges) {
        ASSERT_EQ(count, 1) << what << ": edge used twice the same way";
        auto back = edges.find({e.second, e.first});
        ASSERT_TRUE(back != edges.end()) << what << ": open edge";
    }
}

// Each vertex normal points away from the shape's centre and agrees with the faces around it.
void expectOutwardNormals(const Mesh& m, const std::string& what) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        const glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
        // Holds for convex shapes, but not for separate parts in one mesh: with boxes at x = -2
        // and 2 the left one's inner face looks towards the common centre and would fail.
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - m.bounds.center()), 0.0f) << what << " triangle " << i / 3;
        for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(face, m.normals[m.indices[i + k]]), 0.0f) << what;
    }
}

TEST(MeshBuilder, ClosedShapesHaveTheirVolumeAndFaceOutwards) {
    const float r = 0.5f;
    struct Case {
        std::string what;
        std::shared_ptr<Mesh> mesh;
        // Flat facets cut inside a round surface: a 48-sided cylinder holds about 0.3 % less than
        // the true one, hence the looser limits for round shapes. The rounded box loses, at its
        // corners, eight cubes of side 0.2 less one sphere and, along its edges, (4 - π) · 0.2²
        // times the straight lengths 1.6, 0.6 and 2.6, which leaves about 5.80 of 6.
        double volume, tolerance;  // relative
        // A capsule's height includes its caps: 3 with radius 0.5 leaves 2 of straight side. A
        // height of 0.5 is less than the caps need, and a sphere 1 high is expected.
        glm::vec3 size;
    } cases[] = {
        {"box", MeshBuilder::box({2, 1, 3}), 6.0, 1e-5, {2, 1, 3}},
        {"rounded box",
         MeshBuilder::roundedBox({2, 1, 3}, 0.2f, 4),
         // box minus the corners' and edges' missing parts
         6.0 - (8 - 4.0 / 3.0 * kPi) * 0.008 - (4 - kPi) * 0.04 * (1.6 + 0.6 + 2.6),
         0.01,
         {2, 1, 3}},
        {"fully rounded box", MeshBuilder::roundedBox({1, 1, 1}, 0.5f, 6), 4.0 / 3.0 * kPi * 0.125, 0.03, {1, 1, 1}},
        {"cylinder", MeshBuilder::cylinder(r, 2, 48), kPi * r * r * 2, 0.01, {1, 2, 1}},
        {"cone", MeshBuilder::cone(r, 2, 48), kPi * r * r * 2 / 3, 0.01, {1, 2, 1}},
        {"sphere", MeshBuilder::sphere(r, 48, 32), 4.0 / 3.0 * kPi * r * r * r, 0.01, {1, 1, 1}},
        {"capsule", MeshBuilder::capsule(r, 3, 48, 32), 4.0 / 3.0 * kPi * r * r * r + kPi * r * r * 2, 0.01, {1, 3, 1}},
        {"capsule no straight part",
         MeshBuilder::capsule(r, 0.5f, 24, 16),
         4.0 / 3.0 * kPi * r * r * r,
         0.03,
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectWellFormed(*c.mesh, c.what);
        expectClosed(*c.mesh, c.what);
        EXPECT_NEAR(signedVolume(*c.mesh), c.volume, c.volume * c.tolerance);
        const glm::vec3 size = c.mesh->bounds.max - c.mesh->bounds.min;
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        EXPECT_NEAR(glm::length(c.mesh->bounds.center()), 0.0f, 1e-4f);
        // A box is convex, and so are the others: normals face out everywhere.
        expectOutwardNormals(*c.mesh, c.what);
    }
}

// The same rows as the sphere's upper half, so a half swapped in for a whole sphere whose back
// is hidden looks the same; open only along its rim at y = 0.
TEST(MeshBuilder, AHemisphereIsTheUpperHalfOfTheSphereOpenAtItsRim) {
    const float r = 0.5f;
    // The ring counts are even, so the sphere has a row of vertices at y = 0 and splits into equal
    // halves.
    for (auto [segments, rings] : {std::pair{8, 6}, {6, 4}, {16, 12}, {5, 2}}) {
        const std::string what = "hemisphere " + std::to_string(segments) + "x" + std::to_string(rings);
        SCOPED_TRACE(what);
        const auto half = MeshBuilder::hemisphere(r, segments, rings);
        const auto whole = MeshBuilder::sphere(r, segments, rings);
        expectWellFormed(*half, what);
        EXPECT_EQ(half->triangleCount() * 2, whole->triangleCount());
        EXPECT_NEAR(half->bounds.min.y, 0.0f, 1e-5f);
        EXPECT_NEAR(half->bounds.max.y, r, 1e-5f);
        // Compared with the sphere instead of 2r, because five segments have no opposite pairs and
        // stay narrower than that.
        EXPECT_NEAR(half->bounds.max.x - half->bounds.min.x, whole->bounds.max.x - whole->bounds.min.x, 1e-5f);
        EXPECT_NEAR(half->bounds.max.z - half->bounds.min.z, whole->bounds.max.z - whole->bounds.min.z, 1e-5f);
        std::map<std::tuple<long, long, long>, int> onSphere;
        for (const auto& p : whole->positions)
            onSphere[std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4))] = 1;
        for (size_t i = 0; i < half->indices.size(); i += 3) {
            const glm::vec3 a = half->positions[half->indices[i]], b = half->positions[half->indices[i + 1]],
                            c = half->positions[half->indices[i + 2]];
            // The sphere is centred on the origin, so the sum of the corners points outwards.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f) << "faces out, triangle " << i / 3;
        }
        for (const auto& p : half->positions)
            EXPECT_TRUE(
                onSphere.count(std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4))))
                << "a vertex the sphere does not have";
        // Its only open edges run round the rim.
        const auto id = weld(*half);
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        for (size_t i = 0; i < half->indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) ++edges[{id[half->indices[i + k]], id[half->indices[i + (k + 1) % 3]]}];
        int open = 0;
        for (size_t i = 0; i < half->indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                // Raw indices find the positions; the edge lookup needs the welded ids.
                const uint32_t u = half->indices[i + k], v = half->indices[i + (k + 1) % 3];
                if (edges.count({id[v], id[u]})) continue;
                ++open;
                EXPECT_NEAR(half->positions[u].y, 0.0f, 1e-5f);
                EXPECT_NEAR(half->positions[v].y, 0.0f, 1e-5f);
            }
        // One open edge for each segment.
        EXPECT_EQ(open, std::max(segments, 3));
    }
}

TEST(MeshBuilder, BoxCountsAndWorldUnitUvs) {
    auto box = MeshBuilder::box({4, 1, 1});
    // Four vertices for each of six faces, so that each face keeps its own normals and uvs, and
    // two triangles a face.
    EXPECT_EQ(box->vertexCount(), 24u);
    EXPECT_EQ(box->indices.size(), 36u);
    float maxU = 0;
    for (auto uv : box->uvs) maxU = std::max(maxU, uv.x);
    EXPECT_NEAR(maxU, 4.0f, 1e-5f);  // a 4 m side repeats a 1 m texture four times
}

TEST(MeshBuilder, PlaneFacesUp) {
    // Three squares a side make 4 · 4 vertices and 3 · 3 · 2 triangles.
    auto plane = MeshBuilder::plane(4, 2, 3);
    expectWellFormed(*plane, "plane");
    EXPECT_EQ(plane->vertexCount(), 16u);
    EXPECT_EQ(plane->triangleCount(), 18u);
    double area = 0;
    for (size_t i = 0; i < plane->indices.size(); i += 3) {
        const glm::vec3 a = plane->positions[plane->indices[i]], b = plane->positions[plane->indices[i + 1]],
                        c = plane->positions[plane->indices[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(n.y, 0) << "wound to face down";
        area += glm::length(n) / 2;
    }
    EXPECT_NEAR(area, 8.0, 1e-4);
}

TEST(MeshBuilder, MergeKeepsPartsPlacedTintedAndOutward) {
    auto unit = std::shared_ptr<const Mesh>(MeshBuilder::box({1, 1, 1}));
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    // The second part is mirrored: its winding must be flipped to stay closed and outward.
    auto merged = MeshBuilder::merge({{unit, glm::translate(glm::mat4(1), {-2, 0, 0}), red},
                                      {unit, glm::scale(glm::translate(glm::mat4(1), {2, 0, 0}), {-1, 2, 1}), blue}});
    expectWellFormed(*merged, "merged");
    expectClosed(*merged, "merged");
    EXPECT_EQ(merged->vertexCount(), 48u);
    // The second box is scaled to a volume of 2; left with its mirrored winding it would count as
    // -2 and the sum would be -1.
    EXPECT_NEAR(signedVolume(*merged), 1.0 + 2.0, 1e-4);
    EXPECT_NEAR(merged->bounds.min.x, -2.5f, 1e-5f);
    EXPECT_NEAR(merged->bounds.max.y, 1.0f, 1e-5f);
    for (size_t i = 0; i < merged->vertexCount(); ++i) {
        // The boxes reach from -2.5 to -1.5 and from 1.5 to 2.5, so the sign of x tells which part
        // a vertex came from.
        const bool left = merged->positions[i].x < 0;
        EXPECT_EQ(merged->colors[i], left ? red : blue);
        // Each normal faces out of its own box.
        const glm::vec3 centre(left ? -2 : 2, 0, 0);
        EXPECT_GT(glm::dot(merged->normals[i], merged->positions[i] - centre), 0.0f);
    }
}

// A shape fitted to a box spans exactly that box, stays closed and outward, and its normals are
// the stretched surface's: on a sphere stretched into an ellipsoid, the gradient of the ellipsoid.
TEST(MeshBuilder, AFittedShapeSpansItsBoxWithTheStretchedSurfacesNormals) {
    struct Case {
        const char* what;
        std::shared_ptr<const Mesh> shape;
        Bounds to;
    } cases[] = {
        {"sphere onto an off-centre slab", MeshBuilder::sphere(0.5f, 12, 8), {{1, -2, 0.5f}, {3, -1.8f, 1.5f}}},
        {"capsule onto a taller box", MeshBuilder::capsule(0.3f, 1.2f, 6, 4), {{-0.4f, 0, -0.2f}, {0.4f, 2, 0.2f}}},
        {"box onto itself", MeshBuilder::box({1, 2, 3}), {{-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}}},
    };
    for (const Case& c : cases) {
        auto m = MeshBuilder::fitted(c.shape, c.to);
        expectWellFormed(*m, c.what);
        expectClosed(*m, c.what);
        expectOutwardNormals(*m, c.what);
        EXPECT_EQ(m->triangleCount(), c.shape->triangleCount()) << c.what;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m->bounds.min[a], c.to.min[a], 1e-5f) << c.what << " axis " << a;
            EXPECT_NEAR(m->bounds.max[a], c.to.max[a], 1e-5f) << c.what << " axis " << a;
        }
    }
    const Bounds slab = cases[0].to;
    auto ellipsoid = MeshBuilder::fitted(cases[0].shape, slab);
    const glm::vec3 e = slab.extents();
    for (size_t i = 0; i < ellipsoid->vertexCount(); ++i) {
        // The gradient of an ellipsoid at a point is the offset from its centre divided by the
        // squared half-sizes, up to a factor that normalising removes. On this flat slab the
        // sphere's direction (0.6, 0.8, 0) lands 0.6 along and 0.08 up, where the gradient (0.6,
        // 8, 0) points almost straight up. Normals merely carried over from the sphere would fail
        // here.
        const glm::vec3 gradient = glm::normalize((ellipsoid->positions[i] - slab.center()) / (e * e));
        ASSERT_GT(glm::dot(ellipsoid->normals[i], gradient), 0.999f) << "vertex " << i;
    }
    // A flat shape stays flat and is only moved along its flat axis.
    auto floor = MeshBuilder::fitted(MeshBuilder::plane(1, 1), {{0, 2, 0}, {4, 3, 2}});
    // The middle of the box's height, which runs from 2 to 3.
    EXPECT_NEAR(floor->bounds.min.y, 2.5f, 1e-5f);
    EXPECT_NEAR(floor->bounds.max.y, 2.5f, 1e-5f);
    EXPECT_NEAR(floor->bounds.max.x, 4.0f, 1e-5f);
    // A null shape gives an empty mesh, not a null pointer.
    EXPECT_TRUE(MeshBuilder::fitted(nullptr, slab)->indices.empty());
}

}  // namespace
}  // namespace eng
