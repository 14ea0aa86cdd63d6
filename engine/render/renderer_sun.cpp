// The sun occlusion of the still casters (sun_occlusion.h): built on a worker for the casters, the
// sun and the shadow lookup in force, and the test of whether another caster's shadow can reach a
// baked cell the occlusion calls lit.
#include <algorithm>
#include <chrono>

#include "engine/render/directional_light.h"
#include "engine/render/renderer_gl.h"

namespace eng {
namespace {

// What a lookup with the frame's box reads: 1.5 texels along the normal (uShadowNormalOffset), the
// filter's 3×3 texels round that, and its depth bias, which the casters' polygon offset raises by
// up to some decimetres where they are steep to the rays.
bool allows(const SunLookup& built, const FrameView& f) {
    return f.shadowTexelWorld * 1.5f <= built.normalOffset && f.shadowTexelWorld * 2.0f <= built.filter &&
           f.shadowBias >= built.biasMin && f.shadowBias + 0.5f <= built.biasMax;
}

// Room to spare, so that a little change of the view's lens or shape keeps the occlusion.
SunLookup lookupWithRoom(const FrameView& f) {
    SunLookup l;
    l.normalOffset = f.shadowTexelWorld * 1.5f * 1.5f;
    l.filter = f.shadowTexelWorld * 2.0f * 1.5f;
    l.biasMin = f.shadowBias * 0.67f;
    l.biasMax = f.shadowBias * 2.0f + 0.5f;
    return l;
}

}  // namespace

void Renderer::Gl::updateSunOcclusion(const FrameView& f) {
    if (sunOcclusion && f.frame - sunUsedFrame > kSunKeepFrames) sunOcclusion.reset();
    if (!f.shadows || !f.sun) return;
    if (sunPending.valid() && sunPending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        std::shared_ptr<const SunOcclusion> built = sunPending.get();
        if (sunPendingKey == sunSeenKey) {
            sunOcclusion = std::move(built);
            sunKey = sunPendingKey;
            sunUsedFrame = f.frame;
        }
    }
    SunLookup lookup = sunLookupBuilt;
    if (!allows(lookup, f)) lookup = lookupWithRoom(f);
    const glm::vec3 dir = f.sun->direction();
    uint64_t key = hashBytes(kHashSeed, &dir, sizeof dir);
    key = hashBytes(key, &lookup, sizeof lookup);
    for (const DrawItem& it : items) {
        if (!it.stillCaster) continue;
        const Mesh* mesh = it.source->mesh.get();
        uint64_t h = hashBytes(kHashSeed, &mesh, sizeof mesh);
        key += hashBytes(h, &it.instance.model, sizeof(glm::mat4));  // a sum: the order does not matter
    }
    key |= 1;  // never 0, which stands for none
    if (key != sunSeenKey) {
        sunSeenKey = key;
        sunSeenSince = f.frame;
    }
    if (key != sunKey) {
        // What the occlusion held no longer stands: cells look the sun's shadow up until the next.
        sunOcclusion.reset();
        sunKey = 0;
    }
    // As with bakes, the casters must have held still for a frame.
    const bool wanted = key != sunKey || (sunWanted && !sunOcclusion);
    if (!wanted || sunPending.valid() || f.frame == sunSeenSince) return;
    sunWanted = false;
    std::vector<SunCaster> casters;
    for (const DrawItem& it : items)
        if (it.stillCaster) casters.push_back({it.source->mesh, it.instance.model});
    sunPendingKey = key;
    sunLookupBuilt = lookup;
    sunPending = std::async(std::launch::async, [casters = std::move(casters), dir, lookup] {
        return std::shared_ptr<const SunOcclusion>(std::make_shared<SunOcclusion>(casters, dir, lookup));
    });
}

// The caster's sphere swept along the rays down to the cell's lowest point, against the cell's
// box grown by the sphere's radius and the lookup's reach.
bool Renderer::Gl::otherShadowReaches(const BakedMesh::Cell& cell, glm::vec3 dir) const {
    const float down = std::max(-dir.y, 0.05f);
    const float margin = sunLookupBuilt.filter + sunLookupBuilt.normalOffset;
    for (const glm::vec4& c : otherCasters) {
        const glm::vec3 from(c);
        const float length = (from.y + c.w - cell.lo.y) / down;
        if (length < 0.0f) continue;  // wholly below the cell
        const glm::vec3 lo = cell.lo - (c.w + margin), hi = cell.hi + (c.w + margin);
        // The segment from + dir·[0, length] clipped by the box's slabs.
        float t0 = 0.0f, t1 = length;
        for (int k = 0; k < 3 && t0 <= t1; ++k) {
            if (std::abs(dir[k]) < 1e-6f) {
                if (from[k] < lo[k] || from[k] > hi[k]) t0 = t1 + 1.0f;
                continue;
            }
            float a = (lo[k] - from[k]) / dir[k], b = (hi[k] - from[k]) / dir[k];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        }
        if (t0 <= t1) return true;
    }
    return false;
}

}  // namespace eng
