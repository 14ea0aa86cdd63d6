#include "engine/render/detail_levels.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/frustum.h"
#include "engine/scene/engine.h"
#include "engine/scene/transform.h"

namespace eng {
namespace {
constexpr float kHysteresis = 1.0f;  // metres inside a boundary before a nearer level comes back
// A shadow is followed down to this far below the figure's feet (a floor or yard lower than the one
// it stands on), and no further than this along the sun's rays: a lower sun always casts.
constexpr float kShadowBelowFeet = 3.0f;
constexpr float kLongestShadow = 60.0f;
// Added to the figure's bounds, for a limb that swings out before the next check.
constexpr float kBoundsSlack = 0.5f;
}  // namespace

void DetailLevels::add(MeshRenderer& renderer, std::shared_ptr<const Mesh> detailed, std::shared_ptr<const Mesh> coarse,
                       bool nearShadow, bool farShadow, std::shared_ptr<const Mesh> farShadowMesh) {
    Part p;
    p.renderer.reset(&renderer);
    p.detailed = std::move(detailed);
    p.coarse = coarse ? std::move(coarse) : p.detailed;
    p.nearShadow = nearShadow;
    p.farShadow = farShadow;
    p.farShadowMesh = std::move(farShadowMesh);
    parts_.push_back(std::move(p));
    apply(level_);  // the new part takes the state of the level in force
}

DetailLevels::Level DetailLevels::levelAt(float distance, Level from) const {
    if (shadowsTo > 0.0f && distance >= shadowsTo - (from == Level::Bare ? kHysteresis : 0.0f)) return Level::Bare;
    if (distance >= farFrom - (from == Level::Near ? 0.0f : kHysteresis)) return Level::Far;
    return Level::Near;
}

void DetailLevels::apply(Level level) {
    level_ = level;
    for (Part& p : parts_) {
        MeshRenderer* r = p.renderer.get();
        if (!r) continue;
        const bool near = level == Level::Near;
        r->mesh = near ? p.detailed : p.coarse;
        r->castShadows = shadowInView_ && level != Level::Bare && (near ? p.nearShadow : p.farShadow);
        r->shadowMesh = near ? nullptr : p.farShadowMesh;
    }
}

// The sphere around the parts, swept along the sun's rays until it lies below the feet, against
// the view volume: the shadow falls somewhere on that sweep, if anywhere.
bool DetailLevels::shadowMayShow(const glm::mat4& viewProjection) const {
    const DirectionalLight* sun = DirectionalLight::dominant();
    if (!sun || !sun->shadows) return true;
    const glm::vec3 dir = sun->direction();
    if (dir.y > -0.05f) return true;  // a sun on the horizon: shadows without end
    glm::vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    for (const Part& p : parts_) {
        const MeshRenderer* r = p.renderer.get();
        if (!r || !r->mesh) continue;
        const glm::vec4 s = r->worldBoundingSphere();
        const glm::vec3 a = glm::vec3(s) - s.w, b = glm::vec3(s) + s.w;
        lo = any ? glm::min(lo, a) : a;
        hi = any ? glm::max(hi, b) : b;
        any = true;
    }
    if (!any) return true;
    const glm::vec3 center = (lo + hi) * 0.5f;
    const float radius = glm::length(hi - lo) * 0.5f + kBoundsSlack;
    const float floorY = transform().position().y - kShadowBelowFeet;
    const float length = (center.y + radius - floorY) / -dir.y;
    if (length > kLongestShadow) return true;
    // Spheres a radius apart, each a little larger, cover the whole sweep.
    const Frustum view(viewProjection);
    const int steps = std::max(1, int(std::ceil(length / radius)));
    const float cover = radius * 1.12f;
    for (int i = 0; i <= steps; ++i)
        if (view.intersectsSphere(center + dir * (length * float(i) / float(steps)), cover)) return true;
    return false;
}

void DetailLevels::lateUpdate() {
    const Engine* engine = Engine::current();
    if (!engine || engine->headless()) return;
    const Camera* cam = Camera::current();
    if (!cam) return;
    const float distance = glm::length(cam->transform().position() - transform().position());
    const Level next = levelAt(distance, level_);
    const bool inView = next == Level::Bare || shadowMayShow(cam->viewProjection());
    if (next != level_ || inView != shadowInView_) {
        shadowInView_ = inView;
        apply(next);
    }
}

}  // namespace eng
