#pragma once
// Where the sun reaches geometry that never moves, worked out once on the CPU: two depth maps of
// the still casters seen along the sun's rays, one marking every texel a caster touches (at its
// nearest depth there), one the texels whose centre a caster covers (at its farthest). From them
// a triangle is known to be wholly in the casters' shadow, wholly out of it, or neither, as the
// per-pixel shadow lookup would find it: each of its points, the points round it that the lookup
// reads and the lookup's depth bias included. Only a triangle of the third kind needs the lookup
// per pixel; the others take their sun from their vertices.
//
// Texels outside the maps hold nothing, so what lies beyond every caster counts as lit.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace eng {

struct SunCaster {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 world{1.0f};
};

// How the per-pixel lookup reads the map round a point, in metres: it moves the point this far
// along its normal towards the light, reads texels within `filter` of it across the rays, and
// counts a texel as shadowing when nearer than the point by more than its bias (somewhere
// between biasMin and biasMax, as the view's shadowed box sets it).
struct SunLookup {
    float normalOffset = 0.15f;
    float filter = 0.3f;
    float biasMin = 0.2f, biasMax = 0.8f;
};

enum class SunClass : uint8_t { Shadowed, Lit, Edge };

class SunOcclusion {
public:
    // `sunDirection`: the way the sun's light travels. The maps span the casters at `texel` metres
    // a texel, at most `maxTexels` a side round the middle of their bounds.
    SunOcclusion(const std::vector<SunCaster>& casters, glm::vec3 sunDirection, const SunLookup& lookup,
                 float texel = 0.15f, int maxTexels = 2048);

    const SunLookup& lookup() const { return lookup_; }
    glm::vec3 sunDirection() const { return w_; }
    // The triangle a, b, c with its vertex normals. A triangle turned from the sun at every corner
    // gets no sun at all and counts as shadowed.
    SunClass classify(const glm::vec3 p[3], const glm::vec3 n[3]) const;

private:
    glm::vec3 toMap(glm::vec3 p) const;  // x, y in texels; z: depth along the rays in metres
    // The class of the points of the surface through `q` (on the map, lifted by the normal offset)
    // with depth gradient `g` (metres a texel), depths within [zLo, zHi], whose lookups read the
    // texels `inside` admits within the box lo–hi.
    template <class Inside>
    SunClass classOf(glm::vec3 q, glm::vec2 g, float zLo, float zHi, glm::vec2 lo, glm::vec2 hi, Inside inside) const;
    glm::vec3 u_{1, 0, 0}, v_{0, 0, 1}, w_{0, -1, 0};
    glm::vec2 origin_{0.0f};
    float texel_ = 0.2f;
    int width_ = 0, height_ = 0;
    std::vector<float> nearest_;   // the nearest depth of any caster touching the texel
    std::vector<float> covering_;  // the farthest depth of the nearest caster covering its centre
    SunLookup lookup_;
};

}  // namespace eng
