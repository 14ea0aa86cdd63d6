/*
 * Sorts triangles into lit, shadowed or undecided by comparing them with two depth maps seen along
 * the sun. The constructor builds axes across the rays, bounds the casters and rasterises their
 * triangles into both maps; after that the maps are only read. classify() moves a triangle onto
 * the map and classOf() checks the texels its shadow lookups could read. Roundings lean towards
 * Edge, because a wrong Lit or Shadowed would show, while a needless Edge only costs per-pixel
 * lookups.
 */
#include "engine/render/sun_occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// Infinity is never nearer than any surface, so an empty texel neither spoils Lit nor supports
// Shadowed.
constexpr float kNothing = std::numeric_limits<float>::infinity();
// Rounded up from 0.70711 so that a triangle just touching a texel's corner is not missed.
constexpr float kHalfDiagonal = 0.7072f;  // texels from a texel's centre to its corner

// Twice the signed area of the triangle spanned by a and b; its sign tells the winding.
float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// A triangle on the map: signed distances (in texels) of a point from its three edges, positive
// inside, and its depth as a plane over the map.
struct MapTriangle {
    glm::vec3 p[3];
    glm::vec2 edgeNormal[3];
    float edgeOffset[3];
    glm::vec2 gradient;  // depth, metres a texel
    bool valid = false;

    // Leaves `valid` false for a triangle with next to no area on the map, before anything is
    // divided by that area. The other members are then not to be used.
    explicit MapTriangle(const glm::vec3 q[3]) {
        for (int i = 0; i < 3; ++i) p[i] = q[i];
        const glm::vec2 a(p[0]), b(p[1]), c(p[2]);
        const float area = cross2(b - a, c - a);
        if (std::abs(area) < 1e-6f) return;
        // Flips the edge normals of triangles wound the other way, so that positive means inside
        // for both windings.
        const float side = area > 0.0f ? 1.0f : -1.0f;
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 from(p[i]), to(p[(i + 1) % 3]);
            const glm::vec2 d = to - from;
            const float len = glm::length(d);
            if (len < 1e-6f) return;
            edgeNormal[i] = glm::vec2(-d.y, d.x) * (side / len);
            edgeOffset[i] = glm::dot(edgeNormal[i], from);
        }
        // The slope of the plane through the three corners. For corners (0, 0), (4, 0), (0, 4)
        // with depths 0, 2, 0 the area term is 16 and the gradient (8 / 16, 0): half a metre
        // deeper per texel in x.
        gradient = {((p[1].z - p[0].z) * (c.y - a.y) - (p[2].z - p[0].z) * (b.y - a.y)) / area,
                    ((p[2].z - p[0].z) * (b.x - a.x) - (p[1].z - p[0].z) * (c.x - a.x)) / area};
        valid = true;
    }
    // The smallest of the three edge distances. Past a sharp corner it understates how far away
    // the point is, so tests against a negative margin may admit too much but never too little.
    float inside(glm::vec2 x) const {
        float d = kNothing;
        for (int i = 0; i < 3; ++i) d = std::min(d, glm::dot(edgeNormal[i], x) - edgeOffset[i]);
        return d;
    }
    float depth(glm::vec2 x) const { return p[0].z + glm::dot(gradient, x - glm::vec2(p[0])); }
    float minDepth() const { return std::min({p[0].z, p[1].z, p[2].z}); }
    float maxDepth() const { return std::max({p[0].z, p[1].z, p[2].z}); }
    glm::vec2 lo() const { return glm::min(glm::min(glm::vec2(p[0]), glm::vec2(p[1])), glm::vec2(p[2])); }
    glm::vec2 hi() const { return glm::max(glm::max(glm::vec2(p[0]), glm::vec2(p[1])), glm::vec2(p[2])); }
};

}  // namespace

SunOcclusion::SunOcclusion(const std::vector<SunCaster>& casters, glm::vec3 sunDirection, const SunLookup& lookup,
                           float texel, int maxTexels)
    : lookup_(lookup) {
    w_ = glm::normalize(sunDirection);
    // An up vector nearly parallel to the sun would make the cross product vanish, so a steep sun
    // uses the x axis instead.
    const glm::vec3 up = std::abs(w_.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u_ = glm::normalize(glm::cross(up, w_));
    v_ = glm::cross(w_, u_);
    glm::vec2 lo(kNothing), hi(-kNothing);
    std::vector<glm::vec3> world;
    for (const SunCaster& c : casters)
        for (const glm::vec3& p : c.mesh->positions) {
            const glm::vec3 q(c.world * glm::vec4(p, 1.0f));
            lo = glm::min(lo, glm::vec2(glm::dot(q, u_), glm::dot(q, v_)));
            hi = glm::max(hi, glm::vec2(glm::dot(q, u_), glm::dot(q, v_)));
        }
    // With no caster vertices the bounds are still inverted. width_ stays 0, which classify()
    // takes to mean that nothing casts a shadow.
    if (lo.x > hi.x) return;
    texel_ = texel;
    const glm::vec2 centre = (lo + hi) * 0.5f;
    // Adds two texels of margin, then caps the size. A 10 m span at 0.5 m a texel gives a half of
    // 6 m and 24 texels. At the defaults the cap is 153.6 m either side of the middle, and casters
    // beyond it are cut off.
    const glm::vec2 half = glm::min((hi - lo) * 0.5f + 2.0f * texel, glm::vec2(0.5f * texel * float(maxTexels)));
    origin_ = centre - half;
    width_ = std::max(1, int(std::ceil(2.0f * half.x / texel)));
    height_ = std::max(1, int(std::ceil(2.0f * half.y / texel)));
    nearest_.assign(size_t(width_) * size_t(height_), kNothing);
    covering_.assign(nearest_.size(), kNothing);
    for (const SunCaster& c : casters) {
        const Mesh& m = *c.mesh;
        world.resize(m.positions.size());
        // toMap() reads origin_ and texel_, so this second pass over the vertices can only run
        // once the bounds are known.
        for (size_t i = 0; i < world.size(); ++i)
            world[i] = toMap(glm::vec3(c.world * glm::vec4(m.positions[i], 1.0f)));
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const glm::vec3 q[3] = {world[m.indices[t]], world[m.indices[t + 1]], world[m.indices[t + 2]]};
            const MapTriangle tri(q);
            if (!tri.valid) continue;  // seen edge on: the sun passes it by
            // The depth may change by this much between a texel's centre and its corners.
            const float slope = 0.5f * (std::abs(tri.gradient.x) + std::abs(tri.gradient.y));
            const float zMin = tri.minDepth(), zMax = tri.maxDepth();
            const glm::vec2 a = tri.lo() - 1.0f, b = tri.hi() + 1.0f;
            const int x0 = std::max(0, int(std::floor(a.x))), x1 = std::min(width_ - 1, int(std::ceil(b.x)));
            const int y0 = std::max(0, int(std::floor(a.y))), y1 = std::min(height_ - 1, int(std::ceil(b.y)));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const glm::vec2 centreOf(float(x) + 0.5f, float(y) + 0.5f);
                    const float in = tri.inside(centreOf);
                    if (in < -kHalfDiagonal) continue;
                    const float z = tri.depth(centreOf);
                    const size_t i = size_t(y) * size_t(width_) + size_t(x);
                    // Any touch counts here, at the nearest depth the triangle may have within the
                    // texel. The clamp is needed because the plane runs on beyond the triangle's
                    // own depths.
                    nearest_[i] = std::min(nearest_[i], std::clamp(z - slope, zMin, zMax));
                    // Only a covered centre counts here, at the farthest depth; min then keeps the
                    // nearest such surface.
                    if (in >= 0.0f) covering_[i] = std::min(covering_[i], std::clamp(z + slope, zMin, zMax));
                }
        }
    }
}

glm::vec3 SunOcclusion::toMap(glm::vec3 p) const {
    return {(glm::dot(p, u_) - origin_.x) / texel_, (glm::dot(p, v_) - origin_.y) / texel_, glm::dot(p, w_)};
}

template <class Inside>
SunClass SunOcclusion::classOf(glm::vec3 q, glm::vec2 g, float zLo, float zHi, glm::vec2 lo, glm::vec2 hi,
                               Inside inside) const {
    // At the defaults this is 0.3 / 0.15 + 0.7072, about 2.7 texels.
    const float reach = lookup_.filter / texel_ + kHalfDiagonal;
    // A texel is read by lookups from points within `reach` of it, whose depths differ from the
    // surface's at the texel by up to this much.
    const float spread = (std::abs(g.x) + std::abs(g.y)) * reach;
    bool lit = true, shadowed = true;
    // Not clamped to the map, since texels beyond it must be visited to rule out Shadowed.
    const int x0 = int(std::floor(lo.x - reach)), x1 = int(std::ceil(hi.x + reach));
    const int y0 = int(std::floor(lo.y - reach)), y1 = int(std::ceil(hi.y + reach));
    for (int y = y0; y <= y1 && (lit || shadowed); ++y)
        for (int x = x0; x <= x1 && (lit || shadowed); ++x) {
            const glm::vec2 c(float(x) + 0.5f, float(y) + 0.5f);
            if (!inside(c, reach)) continue;
            const float z = q.z + glm::dot(g, c - glm::vec2(q));
            const float deepest = std::min(zHi, z + spread), shallowest = std::max(zLo, z - spread);
            if (x < 0 || y < 0 || x >= width_ || y >= height_) {
                shadowed = false;  // nothing is known to stand before it out there
                continue;
            }
            const size_t i = size_t(y) * size_t(width_) + size_t(x);
            // Lit must hold under the smallest bias and Shadowed under the largest. For a flat
            // surface at depth 10 with biases 0.2 and 0.8, a caster at 9.9 is ignored, one at 9.5
            // rules out both, giving Edge, and one at 9.0 shadows.
            if (nearest_[i] < deepest - lookup_.biasMin) lit = false;
            if (!(covering_[i] < shallowest - lookup_.biasMax)) shadowed = false;
        }
    if (lit) return SunClass::Lit;
    return shadowed ? SunClass::Shadowed : SunClass::Edge;
}

SunClass SunOcclusion::classify(const glm::vec3 p[3], const glm::vec3 n[3]) const {
    // One corner facing the sun is enough to go on, as the baked shader interpolates the sun
    // between corners. This comes before the empty-map test, so triangles turned away are Shadowed
    // even with no casters.
    bool facing = false;
    for (int i = 0; i < 3; ++i) facing = facing || glm::dot(n[i], -w_) > 0.0f;
    if (!facing) return SunClass::Shadowed;
    if (width_ == 0) return SunClass::Lit;
    // Where the lookups start: each corner moved along its normal, as the shader moves it.
    glm::vec3 q[3];
    // The normals need unit length for the offset to be in metres.
    for (int i = 0; i < 3; ++i) q[i] = toMap(p[i] + n[i] * lookup_.normalOffset);
    const MapTriangle tri(q);
    if (!tri.valid) return SunClass::Edge;  // grazing the rays: left to the lookup
    return classOf(q[0], tri.gradient, tri.minDepth(), tri.maxDepth(), tri.lo(), tri.hi(),
                   [&](glm::vec2 c, float reach) { return tri.inside(c) >= -reach; });
}

}  // namespace eng
