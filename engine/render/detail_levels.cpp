#include "engine/render/detail_levels.h"

#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/transform.h"

namespace eng {
namespace {
constexpr float kHysteresis = 1.0f;  // metres inside a boundary before a nearer level comes back
}  // namespace

void DetailLevels::add(MeshRenderer& renderer, std::shared_ptr<const Mesh> detailed, std::shared_ptr<const Mesh> coarse,
                       bool nearShadow, bool farShadow) {
    Part p;
    p.renderer.reset(&renderer);
    p.detailed = std::move(detailed);
    p.coarse = coarse ? std::move(coarse) : p.detailed;
    p.nearShadow = nearShadow;
    p.farShadow = farShadow;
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
        r->castShadows = level != Level::Bare && (near ? p.nearShadow : p.farShadow);
    }
}

void DetailLevels::lateUpdate() {
    const Engine* engine = Engine::current();
    if (!engine || engine->headless()) return;
    const Camera* cam = Camera::current();
    if (!cam) return;
    const float distance = glm::length(cam->transform().position() - transform().position());
    const Level next = levelAt(distance, level_);
    if (next != level_) apply(next);
}

}  // namespace eng
