/*
 * Puts a copy of a figure into the active scene and animates it until it destroys itself. leave()
 * places a holder where the monster is, hangs the copied figure under it and calls setUp(), which
 * records both end poses and each renderer's emission. update() then works everything out from
 * age_ and those records, so setUp() must run after the holder is placed and the copy attached.
 */
#include "game/characters/fallen_monster.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace {

constexpr glm::vec3 kFlashColour{1.6f, 1.5f, 1.4f};

float easeOut(float t) {
    // Holds the result at 1 once the fall time has passed; halfway, 0.5 gives 0.75.
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

}  // namespace

eng::GameObject& FallenMonster::leave(const eng::GameObject& monster, const eng::GameObject& figure,
                                      glm::vec3 shooter) {
    eng::GameObject& holder = eng::engine().scenes().activeScene()->create("Fallen" + monster.name());
    holder.transform().setPosition(monster.transform().position());
    holder.transform().setRotation(monster.transform().rotation());
    holder.transform().setLocalScale(monster.transform().lossyScale());
    eng::GameObject& copy = eng::engine().instantiate(figure, &holder);
    copy.transform().setLocalPosition(figure.transform().localPosition());
    copy.transform().setLocalRotation(figure.transform().localRotation());
    copy.transform().setLocalScale(figure.transform().localScale());
    glm::vec3 away = monster.transform().position() - shooter;
    away.y = 0.0f;
    auto& fallen = holder.addComponent<FallenMonster>();
    // With the shooter straight above or below, normalizing the zero vector would give NaN, so the
    // push goes along the monster's backward direction.
    fallen.setUp(glm::length2(away) > 1e-6f ? glm::normalize(away) : -monster.transform().forward());
    return holder;
}

void FallenMonster::setUp(glm::vec3 away) {
    away_ = away;
    start_ = transform().position();
    upright_ = transform().rotation();
    // Toppling over backwards: a quarter turn about the horizontal axis across the push.
    const glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), away));
    // Multiplying on the left turns about a world axis: a push along +Z gives axis +X, which tips
    // up towards +Z.
    fallen_ = glm::angleAxis(glm::radians(85.0f), axis) * upright_;
    std::vector<eng::MeshRenderer*> parts;
    gameObject().getComponentsInChildren<eng::MeshRenderer>(parts, true);
    for (eng::MeshRenderer* r : parts) {
        r->castShadows = false;  // a moment's prop: no shadow work for it
        glow_.emplace_back(r, r->material.emission);
    }
}

float FallenMonster::flash() const { return std::clamp(1.0f - age_ / kFlashSeconds, 0.0f, 1.0f); }

void FallenMonster::update() {
    age_ += eng::time().deltaTime;
    const float f = flash();
    for (auto& [renderer, own] : glow_)
        if (eng::MeshRenderer* r = renderer.get()) r->material.emission = own + kFlashColour * f;
    const float fall = easeOut(age_ / kFallSeconds);
    const float sinkAt = kFallSeconds + kLieSeconds;
    // Stays 0 until 1.35 s and reaches 1 at 1.95 s, when the holder is destroyed.
    const float sink = std::clamp((age_ - sinkAt) / kSinkSeconds, 0.0f, 1.0f);
    transform().setPosition(start_ + away_ * (kKnockMetres * fall) - glm::vec3(0.0f, kSinkMetres * sink, 0.0f));
    transform().setRotation(glm::slerp(upright_, fallen_, fall));
    if (age_ >= sinkAt + kSinkSeconds) eng::destroy(&gameObject());
}
