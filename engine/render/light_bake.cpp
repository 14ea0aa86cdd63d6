/*
 * Turns a mesh into a world-space copy that carries its ambient and lamp light in its vertices.
 * bakeLighting drives it: it places the vertices, collects the big flat surfaces from the uncut
 * triangles, then splits edges pass after pass until the lamps ask for no more or a limit stops
 * it. The light is summed at the vertices only after that, and groupByCell finally reorders the
 * indices into runs that can be culled. Vertices are appended and not moved during splitting, so
 * indices stay valid from one step to the next.
 */
#include "engine/render/light_bake.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace eng {
namespace {

// Marks an edge that was tested and stays whole, which is different from one with no entry in the
// map yet.
constexpr uint32_t kNoSplit = ~0u;
// A pass halves an edge at most once, so twelve can bring it down to 1/4096 of its length.
constexpr int kMaxPasses = 12;

// Working vertex, already in world space. `reach` is kept here so that testing an edge has to sum
// the lamps only at its midpoint.
struct Vertex {
    glm::vec3 position, normal;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec3 reach;  // lampReach() at the position
};

// 1 at the lamp, 0 from `range` outward, and flat where it meets 0 because of the square. At half
// the range it gives (1 - 0.25)² = 0.5625.
float lampFalloff(const BakeLamp& l, float dist) {
    const float f = std::clamp(1.0f - (dist * dist) / (l.range * l.range), 0.0f, 1.0f);
    return f * f;
}

// The lamps' light at `p` before the facing term: what the distance alone does.
glm::vec3 lampReach(const BakeLighting& lighting, glm::vec3 p) {
    glm::vec3 sum(0.0f);
    for (const BakeLamp& l : lighting.lamps) sum += l.color * lampFalloff(l, glm::length(l.position - p));
    return sum;
}

// Whether the edge a–b must be split: a function of the two end positions alone and symmetric
// in them (a + b, |a − b| and the sums below come out bit for bit the same either way round).
bool lampsMustSplit(const BakeLighting& lighting, const BakeOptions& o, const Vertex& va, const Vertex& vb, float len) {
    const glm::vec3 mid = (va.position + vb.position) * 0.5f;
    bool reached = false;
    for (const BakeLamp& l : lighting.lamps) {
        const float d = glm::length(l.position - mid);
        // No point of the edge is further than len / 2 from its middle, so beyond this distance
        // the whole edge lies outside the lamp's range.
        if (d >= l.range + len * 0.5f) continue;
        reached = true;
        // Near a lamp the direction to it swings fast along the edge, and the facing term with it.
        if (len > 0.75f * d) return true;
    }
    // An edge that no lamp reaches stays whole however long it is; maxEdge counts only where there
    // is lamp light.
    if (!reached) return false;
    if (len > o.maxEdge) return true;
    // Compares the true light at the middle with what blending the ends would show. Ends of 0.2
    // and 0.4 blend to 0.3, so a true 0.36 is off by 0.06 and splits at the default tolerance of
    // 0.04. The worst colour channel decides.
    const glm::vec3 err = lampReach(lighting, mid) - (va.reach + vb.reach) * 0.5f;
    return std::max({std::abs(err.x), std::abs(err.y), std::abs(err.z)}) > o.tolerance;
}

bool mustSplit(const BakeLighting& lighting, const BakeOptions& o, const Vertex& va, const Vertex& vb) {
    const float len = glm::length(vb.position - va.position);
    // Comes before the lamp tests and overrules them. Right beside a lamp the distance test could
    // ask for a split at every size, and this is what ends it.
    if (len <= o.minEdge) return false;
    return lampsMustSplit(lighting, o, va, vb, len);
}

Vertex midpoint(const BakeLighting& lighting, const Vertex& a, const Vertex& b) {
    Vertex m;
    m.position = (a.position + b.position) * 0.5f;
    const glm::vec3 n = a.normal + b.normal;
    // Opposite normals cancel out, and normalizing the near-zero sum would give garbage, so the
    // first end's normal is kept.
    m.normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : a.normal;
    m.uv = (a.uv + b.uv) * 0.5f;
    m.color = (a.color + b.color) * 0.5f;
    m.reach = lampReach(lighting, m.position);
    return m;
}

// Triangle t as a flat piece, merged with triangle t + 1 when the two share an edge and make a
// flat convex quad (as the faces of a box do); `merged` says whether they did.
BakedSurface surfaceAt(const std::vector<Vertex>& verts, const std::vector<uint32_t>& tris, size_t t, bool& merged) {
    BakedSurface s;
    const uint32_t* a = &tris[t];
    for (int k = 0; k < 3; ++k) s.corners[k] = verts[a[k]].position;
    merged = false;
    // The last triangle has no follower to pair with.
    if (t + 6 > tris.size()) return s;
    const uint32_t* b = &tris[t + 3];
    // The edge a[k] → a[k + 1] shared by b the other way round, and b's third corner.
    for (int k = 0; k < 3; ++k) {
        const uint32_t u = a[k], v = a[(k + 1) % 3];
        for (int m = 0; m < 3; ++m) {
            // Neighbours with the same winding run along their shared edge in opposite directions.
            // The match is by vertex index, so triangles that merely have corners at equal
            // positions are not merged.
            if (b[m] != v || b[(m + 1) % 3] != u) continue;
            const glm::vec3 q = verts[b[(m + 2) % 3]].position;
            BakedSurface quad;
            // For triangles 0 1 2 and 0 2 3 the shared edge is u = 2, v = 0 and q is vertex 3,
            // which gives the corners 1, 2, 3, 0 in the same winding.
            quad.count = 4;
            // a's corners from the one after v round to u, then q between u and v.
            quad.corners[0] = verts[a[(k + 2) % 3]].position;
            quad.corners[1] = verts[u].position;
            quad.corners[2] = q;
            quad.corners[3] = verts[v].position;
            const glm::vec3 n = glm::cross(quad.corners[1] - quad.corners[0], quad.corners[3] - quad.corners[0]);
            const float nl = glm::length(n);
            // Written as a negation so that a NaN length is turned away along with a zero one.
            if (!(nl > 0.0f)) return s;
            // Flat means that q lies within 0.0001 of the first triangle's plane.
            bool flatConvex = std::abs(glm::dot(n / nl, q - quad.corners[0])) < 1e-4f;
            for (int c = 0; c < 4 && flatConvex; ++c) {
                // Every corner has to turn the same way as the normal. A straight corner gives 0
                // and is refused too.
                const glm::vec3 e0 = quad.corners[(c + 1) % 4] - quad.corners[c];
                const glm::vec3 e1 = quad.corners[(c + 2) % 4] - quad.corners[(c + 1) % 4];
                flatConvex = glm::dot(glm::cross(e0, e1), n) > 0.0f;
            }
            if (!flatConvex) return s;
            merged = true;
            return quad;
        }
    }
    return s;
}

// Sums the cross products of a fan round corner 0. They point the same way on a flat convex piece,
// so half the length of the sum is the area: a 1 × 2 rectangle gives 2 + 2, halved to 2.
float surfaceArea(const BakedSurface& s) {
    glm::vec3 sum(0.0f);
    for (int k = 1; k + 1 < s.count; ++k)
        sum += glm::cross(s.corners[k] - s.corners[0], s.corners[k + 1] - s.corners[0]);
    return glm::length(sum) * 0.5f;
}

std::vector<BakedSurface> bigSurfaces(const std::vector<Vertex>& verts, const std::vector<uint32_t>& tris,
                                      float minArea) {
    std::vector<BakedSurface> out;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        bool merged = false;
        const BakedSurface s = surfaceAt(verts, tris, t, merged);
        // Steps over the partner as well, so that it is not listed again by itself.
        if (merged) t += 3;
        if (surfaceArea(s) >= minArea) out.push_back(s);
    }
    return out;
}

}  // namespace

glm::vec3 bakedLightAt(const BakeLighting& lighting, glm::vec3 position, glm::vec3 normal) {
    // A normal straight up takes the sky colour, straight down the ground colour, and a wall an
    // even mix.
    glm::vec3 light = glm::mix(lighting.ambientGround, lighting.ambientSky, normal.y * 0.5f + 0.5f);
    for (const BakeLamp& l : lighting.lamps) {
        const glm::vec3 toLight = l.position - position;
        // With the wrap below, a surface facing the lamp gets 1, one edge-on 0.25, and the light
        // ends at a cosine of -1/3. The floor on the distance avoids dividing by zero when a lamp
        // sits exactly on the vertex.
        const float dist = glm::length(toLight);
        // Half-wrapped diffuse, as the lit shader does it.
        const float facing =
            std::clamp(glm::dot(normal, toLight / std::max(dist, 0.0001f)) * 0.75f + 0.25f, 0.0f, 1.0f);
        light += l.color * (facing * lampFalloff(l, dist));
    }
    return light;
}

// Orders the triangles by the ground cell of their centre (a stable sort, so each cell keeps
// its triangles' order) and notes each cell's run and bounds.
void groupByCell(BakedMesh& m, float cellSize, const std::vector<SunClass>* classes) {
    const size_t triangles = m.indices.size() / 3;
    // The sun class leads the key, so cells of one class end up next to each other in the index
    // list.
    auto cellOf = [&](size_t t) -> std::tuple<int, int64_t, int64_t> {
        const int sun = classes ? int((*classes)[t]) : int(SunClass::Edge);
        // Without a cell size there is still one group for each sun class present.
        if (cellSize <= 0.0f) return {sun, 0, 0};
        const glm::vec3 c =
            (m.positions[m.indices[t * 3]] + m.positions[m.indices[t * 3 + 1]] + m.positions[m.indices[t * 3 + 2]]) /
            3.0f;
        // Floor, not truncation: with 6 m cells x = -1 falls in cell -1 and x = 5 in cell 0, where
        // truncating would put both in 0.
        return {sun, int64_t(std::floor(c.x / cellSize)), int64_t(std::floor(c.z / cellSize))};
    };
    std::vector<std::pair<std::tuple<int, int64_t, int64_t>, uint32_t>> order(triangles);
    for (size_t t = 0; t < triangles; ++t) order[t] = {cellOf(t), uint32_t(t)};
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint32_t> indices;
    indices.reserve(m.indices.size());
    m.cells.clear();
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        BakedMesh::Cell cell;
        cell.firstIndex = uint32_t(indices.size());
        // Sorting has put equal keys side by side, so this takes in one whole cell and j always
        // moves past i.
        for (; j < order.size() && order[j].first == order[i].first; ++j)
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = m.indices[size_t(order[j].second) * 3 + size_t(k)];
                indices.push_back(v);
                lo = glm::min(lo, m.positions[v]);
                hi = glm::max(hi, m.positions[v]);
            }
        cell.indexCount = uint32_t(indices.size()) - cell.firstIndex;
        // The sphere goes round the box, with half its diagonal as radius, so it may be looser
        // than the triangles need.
        cell.sphere = glm::vec4((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f);
        cell.lo = lo;
        cell.hi = hi;
        cell.sun = SunClass(std::get<0>(order[i].first));
        m.cells.push_back(cell);
        i = j;
    }
    // Replaced only now, because the loop above still reads triangles from the old order.
    m.indices = std::move(indices);
}

BakedMesh bakeLighting(const Mesh& mesh, const glm::mat4& world, const BakeLighting& lighting,
                       const BakeOptions& options) {
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
    std::vector<Vertex> verts(mesh.positions.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        Vertex& v = verts[i];
        v.position = glm::vec3(world * glm::vec4(mesh.positions[i], 1.0f));
        const glm::vec3 n = normalMatrix * (i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0));
        v.normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
        v.uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        v.color = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        v.reach = lampReach(lighting, v.position);
    }
    std::vector<uint32_t> tris = mesh.indices;
    // Drops an incomplete last triangle, since the loops below read three indices at a time.
    tris.resize(tris.size() / 3 * 3);
    std::vector<BakedSurface> surfaces;
    // Has to come before the splitting, which could cut a large face into pieces that each fall
    // short of the minimum area.
    if (options.surfaceArea > 0.0f) surfaces = bigSurfaces(verts, tris, options.surfaceArea);

    std::vector<uint32_t> next;
    std::unordered_map<uint64_t, uint32_t> mids;
    for (int pass = 0; pass < kMaxPasses && !lighting.lamps.empty(); ++pass) {
        mids.clear();
        bool split = false;
        auto midOf = [&](uint32_t a, uint32_t b) {
            // The smaller index goes first, so edges 3–7 and 7–3 find the same entry and both
            // triangles share one midpoint vertex.
            const uint64_t key = (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
            auto [it, fresh] = mids.try_emplace(key, kNoSplit);
            if (fresh && mustSplit(lighting, options, verts[a], verts[b])) {
                it->second = uint32_t(verts.size());
                // midpoint() returns a finished value before push_back can reallocate, so the
                // references into `verts` are no longer in use by then.
                verts.push_back(midpoint(lighting, verts[a], verts[b]));
                split = true;
            }
            return it->second;
        };
        next.clear();
        for (size_t t = 0; t < tris.size(); t += 3) {
            uint32_t v[3] = {tris[t], tris[t + 1], tris[t + 2]};
            // m[i] splits the edge v[i] → v[i + 1].
            uint32_t m[3] = {midOf(v[0], v[1]), midOf(v[1], v[2]), midOf(v[2], v[0])};
            const int count = int(m[0] != kNoSplit) + int(m[1] != kNoSplit) + int(m[2] != kNoSplit);
            // Turns corners and midpoints together, which keeps m[i] on the edge after v[i] and
            // leaves the winding as it was.
            auto rotate = [&] {
                std::rotate(v, v + 1, v + 3);
                std::rotate(m, m + 1, m + 3);
            };
            auto emit = [&](uint32_t a, uint32_t b, uint32_t c) { next.insert(next.end(), {a, b, c}); };
            if (count == 0) {
                emit(v[0], v[1], v[2]);
            } else if (count == 3) {
                // Three corner triangles and the middle one, all in the original winding.
                emit(v[0], m[0], m[2]);
                emit(m[0], v[1], m[1]);
                emit(m[2], m[1], v[2]);
                emit(m[0], m[1], m[2]);
            } else if (count == 1) {
                while (m[0] == kNoSplit) rotate();
                // The loop has brought the split edge to the front; the cut runs from its midpoint
                // to the opposite corner.
                emit(v[0], m[0], v[2]);
                emit(m[0], v[1], v[2]);
            } else {
                while (m[2] != kNoSplit) rotate();  // the whole edge last: v[2] → v[0]
                // Cuts off the corner between the two split edges, then divides the remaining quad
                // along v[0]–m[1].
                emit(m[0], v[1], m[1]);
                emit(v[0], m[0], m[1]);
                emit(v[0], m[1], v[2]);
            }
        }
        tris.swap(next);
        // The limit is checked between passes, because stopping partway would leave split
        // triangles beside unsplit neighbours. The result can therefore exceed it: a pass entered
        // just under 60000 may end near 240000.
        if (!split || tris.size() / 3 > options.maxTriangles) break;
    }

    BakedMesh out;
    out.positions.reserve(verts.size());
    out.normals.reserve(verts.size());
    out.uvs.reserve(verts.size());
    out.colors.reserve(verts.size());
    out.light.reserve(verts.size());
    for (const Vertex& v : verts) {
        out.positions.push_back(v.position);
        out.normals.push_back(v.normal);
        out.uvs.push_back(v.uv);
        out.colors.push_back(v.color);
        // Summed afresh, since `reach` leaves out the ambient and the facing term.
        out.light.push_back(bakedLightAt(lighting, v.position, v.normal));
    }
    out.indices = std::move(tris);
    out.surfaces = std::move(surfaces);
    if (!options.sun) {
        groupByCell(out, options.cellSize);
        return out;
    }
    std::vector<SunClass> classes(out.indices.size() / 3);
    for (size_t t = 0; t < classes.size(); ++t) {
        glm::vec3 p[3], n[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = out.positions[out.indices[t * 3 + size_t(k)]];
            n[k] = out.normals[out.indices[t * 3 + size_t(k)]];
        }
        // Classified after the splitting, one entry per final triangle and in the present index
        // order, which groupByCell relies on when it builds its keys.
        classes[t] = options.sun->classify(p, n);
    }
    groupByCell(out, options.cellSize, &classes);
    return out;
}

}  // namespace eng
