/*
 * Generates simple solids, and joins or rescales existing meshes. Boxes are built as six separate
 * grids whose points buildBox() pulls onto the rounded surface, while round shapes describe a
 * profile as rows that lathe() sweeps around Y, with disc() closing flat ends. These shapes and
 * the plane collect their geometry in a Writer, whose done() must come last because it finishes
 * the mesh. merge() copies transformed parts into a new mesh, and fitted() is a merge of one part,
 * relying on the bounds that finishing computed.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends to all four vertex arrays together, so the index vertex() returns is valid in each of
// them. Normals passed in need not be unit length but must not be zero.
struct Writer {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(glm::normalize(n));
        mesh->uvs.push_back(uv);
        mesh->colors.push_back(glm::vec4(1.0f));
        return static_cast<uint32_t>(mesh->positions.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { mesh->indices.insert(mesh->indices.end(), {a, b, c}); }
    std::shared_ptr<Mesh> done() {
        mesh->finish();
        return mesh;
    }
};

// Sample positions along one axis of a (rounded) box: the flat middle plus, per rounded edge,
// points spaced so the projected normals turn in equal angle steps.
std::vector<float> axisSamples(float half, float radius, int segments) {
    std::vector<float> s;
    if (radius <= 0.0f) return {-half, half};
    // With half 1, radius 0.5 and 2 segments this gives -1, -0.707, -0.5, and the second loop
    // mirrors it with 0.5, 0.707, 1. Both loops include the end of the flat middle.
    for (int k = 0; k <= segments; ++k)
        s.push_back(-half + radius - radius * std::tan(kPi / 4 * float(segments - k) / float(segments)));
    for (int k = 0; k <= segments; ++k)
        s.push_back(half - radius + radius * std::tan(kPi / 4 * float(k) / float(segments)));
    // With radius == half the two middle samples meet; keep one.
    s.erase(std::unique(s.begin(), s.end(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }), s.end());
    return s;
}

std::shared_ptr<Mesh> buildBox(glm::vec3 size, float radius, int segments) {
    // A zero size still leaves a sliver of thickness, so the samples on an axis stay apart.
    const glm::vec3 h = glm::max(size * 0.5f, glm::vec3(1e-5f));
    // A radius above the smallest half size would make `inner` negative and turn the clamp's
    // limits round.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(segments, 1);
    struct Face {
        glm::vec3 n, u, v;
    };
    // u × v = n, so the grid's quads wind counter-clockwise seen from outside.
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    const glm::vec3 inner = h - glm::vec3(radius);
    Writer w;
    for (const Face& f : faces) {
        // The face axes are unit vectors along X, Y or Z, so each dot product picks out the half
        // size on that axis.
        const float hn = glm::dot(glm::abs(f.n), h), hu = glm::dot(glm::abs(f.u), h), hv = glm::dot(glm::abs(f.v), h);
        const auto su = axisSamples(hu, radius, segments), sv = axisSamples(hv, radius, segments);
        // Faces share no vertices, which lets each have its own UVs and lets a sharp box keep flat
        // normals.
        const uint32_t base = static_cast<uint32_t>(w.mesh->positions.size());
        for (float b : sv)
            for (float a : su) {
                // Starts on the sharp box, finds the nearest point of the inner box and steps
                // `radius` from there. With half sizes 1 and radius 0.5, corner (1, 1, 1) has core
                // (0.5, 0.5, 0.5) and lands at about 0.789 on each axis.
                const glm::vec3 onBox = f.n * hn + f.u * a + f.v * b;
                const glm::vec3 core = glm::clamp(onBox, -inner, inner);
                const glm::vec3 d = onBox - core;
                const float len = glm::length(d);
                // With radius 0 the point is its own core and has no direction, so the face normal
                // is used.
                const glm::vec3 n = len > 1e-6f ? d / len : f.n;
                w.vertex(core + n * radius, n, glm::vec2(a + hu, b + hv));
            }
        const uint32_t cols = static_cast<uint32_t>(su.size());
        for (uint32_t j = 0; j + 1 < sv.size(); ++j)
            for (uint32_t i = 0; i + 1 < cols; ++i) {
                const uint32_t i00 = base + j * cols + i, i10 = i00 + 1, i01 = i00 + cols, i11 = i01 + 1;
                w.tri(i00, i10, i11);
                w.tri(i00, i11, i01);
            }
    }
    return w.done();
}

// A surface of revolution around Y from rows running top to bottom. Rows with ring radius 0 are
// poles; the triangles that would collapse there are left out.
struct Row {
    float ringRadius, y;
    glm::vec2 normal;  // (outward, up)
    float v;           // texture coordinate along the profile, metres
};

void lathe(Writer& w, const std::vector<Row>& rows, int segments) {
    const uint32_t base = static_cast<uint32_t>(w.mesh->positions.size());
    // One column more than segments: the last repeats the first one's positions with u a full turn
    // further, so the texture does not run backwards across the seam.
    const uint32_t cols = static_cast<uint32_t>(segments + 1);
    // u is arc length on the widest ring, used for all rows so that columns stay straight in the
    // texture. `rows` must not be empty.
    const float maxRadius = std::max_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
                                return a.ringRadius < b.ringRadius;
                            })->ringRadius;
    for (const Row& r : rows)
        for (int j = 0; j <= segments; ++j) {
            const float t = 2 * kPi * float(j) / float(segments);
            const float s = std::sin(t), c = std::cos(t);
            w.vertex({r.ringRadius * s, r.y, r.ringRadius * c}, {r.normal.x * s, r.normal.y, r.normal.x * c},
                     {t * maxRadius, r.v});
        }
    for (uint32_t i = 0; i + 1 < rows.size(); ++i)
        for (uint32_t j = 0; j < uint32_t(segments); ++j) {
            // a and d lie on the upper row, b and c below them. On a pole row a neighbouring pair
            // shares one point, so the triangle using both is skipped; the test needs a ring
            // radius of exactly 0.
            const uint32_t a = base + i * cols + j, d = a + 1, b = a + cols, c = b + 1;
            if (rows[i + 1].ringRadius > 0) w.tri(a, b, c);
            if (rows[i].ringRadius > 0) w.tri(a, c, d);
        }
}

// A flat disc at height y facing up (+1) or down (-1).
void disc(Writer& w, float radius, float y, float facing, int segments) {
    // The disc has its own rim vertices, because its normals differ from those of the side it
    // closes.
    const uint32_t center = w.vertex({0, y, 0}, {0, facing, 0}, {radius, radius});
    const uint32_t first = static_cast<uint32_t>(w.mesh->positions.size());
    for (int j = 0; j <= segments; ++j) {
        const float t = 2 * kPi * float(j) / float(segments);
        const float s = std::sin(t), c = std::cos(t);
        w.vertex({radius * s, y, radius * c}, {0, facing, 0}, {radius + radius * s, radius + radius * c});
    }
    for (uint32_t j = 0; j < uint32_t(segments); ++j) {
        // Seen from below the rim runs the other way, so the order is swapped to keep the front
        // outside.
        if (facing > 0)
            w.tri(center, first + j, first + j + 1);
        else
            w.tri(center, first + j + 1, first + j);
    }
}

std::vector<Row> sphereRows(float radius, int rings, float yTop, float yBottom, bool split) {
    // Upper half sits at yTop, lower at yBottom; split repeats the equator so a capsule gets
    // its straight part between the two.
    std::vector<Row> rows;
    float v = 0;
    float lastY = yTop + radius;
    auto push = [&](float phi, float yOff) {
        const float s = std::sin(phi), c = std::cos(phi);
        const float y = yOff + radius * c;
        // v grows by the height dropped between rows, starting from 0 at the top pole; a sphere of
        // radius 1 ends at 2.
        v += std::abs(lastY - y);
        lastY = y;
        // The sine of a rounded pi is not quite zero, so it is snapped to the exact 0 that lathe()
        // looks for.
        rows.push_back({std::abs(s) < 1e-6f ? 0.0f : radius * s, y, {s, c}, v});
    };
    // An odd count rounds down: 5 rings give 2 steps in each half.
    const int half = std::max(rings / 2, 1);
    for (int i = 0; i <= half; ++i) push(kPi / 2 * float(i) / float(half), yTop);
    // Starting at 1 avoids a second equator, which would make a band of empty triangles when both
    // halves sit at one height. Four rings give 5 rows, or 6 when split.
    for (int i = split ? 0 : 1; i <= half; ++i) push(kPi / 2 + kPi / 2 * float(i) / float(half), yBottom);
    return rows;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::box(glm::vec3 size) { return buildBox(size, 0.0f, 1); }

std::shared_ptr<Mesh> MeshBuilder::roundedBox(glm::vec3 size, float radius, int segments) {
    return buildBox(size, radius, segments);
}

std::shared_ptr<Mesh> MeshBuilder::cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Writer w;
    // The side's normals point straight out, while the discs bring their own for the caps, so the
    // rims stay hard edges.
    lathe(w, {{radius, h, {1, 0}, 0}, {radius, -h, {1, 0}, height}}, segments);
    disc(w, radius, h, 1, segments);
    disc(w, radius, -h, -1, segments);
    return w.done();
}

std::shared_ptr<Mesh> MeshBuilder::cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // Perpendicular to the slope: radius 3 and height 4 give (0.8, 0.6), with a slant of 5.
    const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
    const float slant = std::sqrt(radius * radius + height * height);
    Writer w;
    // The tip is a row of radius 0 with a vertex per column, so normals there still turn around
    // the cone.
    lathe(w, {{0, h, n, 0}, {radius, -h, n, slant}}, segments);
    disc(w, radius, -h, -1, segments);
    return w.done();
}

std::shared_ptr<Mesh> MeshBuilder::sphere(float radius, int segments, int rings) {
    Writer w;
    lathe(w, sphereRows(radius, std::max(rings, 2), 0, 0, false), std::max(segments, 3));
    return w.done();
}

std::shared_ptr<Mesh> MeshBuilder::hemisphere(float radius, int segments, int rings) {
    std::vector<Row> rows = sphereRows(radius, std::max(rings, 2), 0, 0, false);
    // sphereRows() gives an odd number of rows with the equator in the middle: 5 rows keep 3. No
    // disc is added, so the underside stays open.
    rows.resize(rows.size() / 2 + 1);  // the pole down to the equator
    Writer w;
    lathe(w, rows, std::max(segments, 3));
    return w.done();
}

std::shared_ptr<Mesh> MeshBuilder::capsule(float radius, float height, int segments, int rings) {
    // `height` includes both caps, and this is half of the part between them: height 2 and radius
    // 0.5 put the cap centres at ±0.5 and the ends at ±1. A height below two radii gives a plain
    // sphere.
    const float straight = std::max(height - 2 * radius, 0.0f) * 0.5f;
    Writer w;
    lathe(w, sphereRows(radius, std::max(rings, 2), straight, -straight, straight > 0), std::max(segments, 3));
    return w.done();
}

std::shared_ptr<Mesh> MeshBuilder::plane(float width, float depth, int subdivisions) {
    const int n = std::max(subdivisions, 1);
    Writer w;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = width * (float(i) / float(n) - 0.5f), z = depth * (float(j) / float(n) - 0.5f);
            w.vertex({x, 0, z}, {0, 1, 0}, {x + width * 0.5f, depth * 0.5f - z});
        }
    const uint32_t cols = static_cast<uint32_t>(n + 1);
    for (uint32_t j = 0; j < uint32_t(n); ++j)
        for (uint32_t i = 0; i < uint32_t(n); ++i) {
            // Rows advance along +Z here, so the corners go i00, i01, i11 to make the front face
            // up.
            const uint32_t i00 = j * cols + i, i10 = i00 + 1, i01 = i00 + cols, i11 = i01 + 1;
            w.tri(i00, i01, i11);
            w.tri(i00, i11, i10);
        }
    return w.done();
}

std::shared_ptr<Mesh> MeshBuilder::merge(const std::vector<MeshPart>& parts) {
    auto out = std::make_shared<Mesh>();
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        // A mirroring transform reverses the winding, so two corners of each triangle are swapped
        // below to keep its front outside.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0;
        // Each part's indices count from its own first vertex and must be moved past the vertices
        // already copied.
        const uint32_t base = static_cast<uint32_t>(out->positions.size());
        for (size_t i = 0; i < m.positions.size(); ++i) {
            out->positions.push_back(glm::vec3(part.transform * glm::vec4(m.positions[i], 1)));
            const glm::vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : glm::vec3(0, 1, 0);
            out->normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0));
            out->uvs.push_back(i < m.uvs.size() ? m.uvs[i] : glm::vec2(0));
            out->colors.push_back((i < m.colors.size() ? m.colors[i] : glm::vec4(1)) * part.color);
        }
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const uint32_t a = base + m.indices[i], b = base + m.indices[i + 1], c = base + m.indices[i + 2];
            if (mirrored)
                out->indices.insert(out->indices.end(), {a, c, b});
            else
                out->indices.insert(out->indices.end(), {a, b, c});
        }
    }
    out->finish();
    return out;
}

std::shared_ptr<Mesh> MeshBuilder::fitted(const std::shared_ptr<const Mesh>& shape, const Bounds& to) {
    // Callers get an empty mesh, not null, when there is nothing to fit.
    if (!shape || shape->positions.empty()) return std::make_shared<Mesh>();
    const Bounds& from = shape->bounds;
    glm::vec3 scale(1.0f);
    // An axis without thickness, such as a plane's Y, keeps scale 1, since dividing by its extent
    // would give infinity or NaN.
    for (int a = 0; a < 3; ++a)
        if (from.extents()[a] > 1e-6f) scale[a] = to.extents()[a] / from.extents()[a];
    glm::mat4 m(1.0f);
    for (int a = 0; a < 3; ++a) m[a][a] = scale[a];
    // Carries the old centre onto the new one after scaling. Fitting x from 0..2 to 10..14 gives
    // scale 2 and offset 12 - 2 × 1 = 10, so 0 goes to 10 and 2 to 14.
    m[3] = glm::vec4(to.center() - scale * from.center(), 1.0f);
    // Merging makes a new mesh, so the shared `shape` stays untouched, and it also corrects the
    // normals for uneven scale. White leaves the vertex colours as they were.
    return merge({{shape, m, glm::vec4(1.0f)}});
}

}  // namespace eng
