/*
 * Builds two particle effects as small object trees: a named root under the caller's parent, with
 * two child particle systems layered on it. Both roots are returned switched off, so the caller
 * places them first and activates them, or a copy, later. They differ in how they end: the blood
 * carries a one-shot component, while the magic loops until its object is switched off.
 */
#include "content/characters/character_effects.h"

#include "engine/render/one_shot_effect.h"
#include "engine/render/particle_system.h"

namespace characters {

eng::GameObject& bloodEffect(eng::Scene& s, eng::GameObject* parent, const std::string& name) {
    auto& go = s.create(name, parent);
    // The effect stands at the monster's feet; the burst comes from its belly, where a shot lands,
    // big enough to read from across the yard.
    auto& spray = s.create("Spray", &go);
    spray.transform().setLocalPosition({0.0f, 0.8f, 0.0f});
    auto& p = spray.addComponent<eng::ParticleSystem>();
    p.burstCount = 90;
    p.duration = 0.4f;
    // Adds about 60 * 0.4 = 24 drops to the opening 90, so the spray tails off instead of stopping
    // dead.
    p.rateOverTime = 60.0f;
    p.startLifetime = 1.1f;
    p.startSpeed = 4.5f;
    p.spreadAngle = 70.0f;
    p.gravity = 9.0f;
    p.startSize = 0.45f;
    p.endSize = 0.2f;
    p.startColor = {0.6f, 0.0f, 0.0f, 1.0f};
    p.endColor = {0.35f, 0.0f, 0.0f, 0.0f};
    p.seed = 7;
    auto& puff = s.create("Puff", &go);
    puff.transform().setLocalPosition({0.0f, 0.9f, 0.0f});
    auto& f = puff.addComponent<eng::ParticleSystem>();
    f.burstCount = 12;
    f.duration = 0.3f;
    f.startLifetime = 0.6f;
    f.startSpeed = 0.8f;
    f.spreadAngle = 180.0f;
    f.startSize = 1.4f;
    f.endSize = 2.4f;
    f.startColor = {0.42f, 0.0f, 0.0f, 1.0f};
    f.endColor = {0.3f, 0.0f, 0.0f, 0.0f};
    f.seed = 9;
    // The last drops are gone by about 0.4 + 1.1 = 1.5 s and the puff by 0.9 s, so keep this limit
    // above those sums when lengthening either.
    go.addComponent<eng::OneShotEffect>().maxLifetime = 3.0f;
    go.setActive(false);
    return go;
}

eng::GameObject& magicEffect(eng::Scene& s, eng::GameObject* parent, const std::string& name) {
    auto& go = s.create(name, parent);
    auto& sparks = s.create("Sparks", &go);
    auto& p = sparks.addComponent<eng::ParticleSystem>();
    p.looping = true;
    p.duration = 1.0f;
    p.burstCount = 40;
    // With a 1.2 s life, the rate alone keeps about 90 * 1.2 = 108 sparks in the air.
    p.rateOverTime = 90.0f;
    p.startLifetime = 1.2f;
    p.startSpeed = 1.6f;
    p.spreadAngle = 180.0f;
    p.gravity = -1.2f;  // they drift up
    p.startSize = 0.16f;
    p.endSize = 0.02f;
    p.startColor = {0.85f, 0.45f, 1.0f, 1.0f};
    p.endColor = {1.0f, 0.85f, 0.2f, 0.0f};
    p.seed = 11;
    auto& glow = s.create("Glow", &go);
    glow.transform().setLocalPosition({0.0f, 0.6f, 0.0f});
    auto& g = glow.addComponent<eng::ParticleSystem>();
    g.looping = true;
    g.duration = 0.5f;
    g.burstCount = 6;
    g.rateOverTime = 12.0f;
    g.startLifetime = 0.6f;
    g.startSpeed = 0.2f;
    g.spreadAngle = 180.0f;
    g.startSize = 1.4f;
    g.endSize = 2.2f;
    g.startColor = {0.9f, 0.6f, 1.0f, 0.45f};
    g.endColor = {1.0f, 1.0f, 0.8f, 0.0f};
    g.seed = 13;
    // The catch rig and the intro don't switch this off themselves, as they do the hot dog, so
    // they depend on it here.
    go.setActive(false);
    return go;
}

}  // namespace characters
