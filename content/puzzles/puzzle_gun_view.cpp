// The gun view: the rifle and the rocket launcher held at the lower right of the player's view,
// under the player's camera so they turn with it, with their muzzle flashes; what a shot sends
// flying (a tracer round, a rocket) and leaves where it lands (dust and sparks, a blast). Also the
// player's hands, the component that draws, fires and uses.
#include <vector>

#include "content/house/house_kit.h"
#include "content/puzzles/puzzle_parts.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/one_shot_effect.h"
#include "engine/render/particle_system.h"
#include "game/puzzles/impact_sound.h"
#include "game/puzzles/player_manager.h"
#include "game/puzzles/shot_flight.h"

namespace puzzles {
namespace {

using eng::MeshBuilder;
using house::place;

// The weapons are seen from a hand's breadth away: they cast no shadows on the world.
eng::GameObject& held(eng::Scene& s, eng::GameObject& parent, const char* name, const std::vector<eng::MeshPart>& parts,
                      glm::vec3 at) {
    auto& go = house::mergedObject(s, parent, name, parts, eng::Material::color(glm::vec4(1.0f)));
    go.transform().setLocalPosition(at);
    if (auto* r = go.getComponent<eng::MeshRenderer>()) r->castShadows = false;
    go.setActive(false);
    return go;
}

// A black rifle pointing down -Z: stock, receiver, handguard, barrel, magazine, grip and sight.
eng::GameObject& rifle(eng::Scene& s, eng::GameObject& view) {
    const glm::vec4 black{0.12f, 0.12f, 0.13f, 1}, grey{0.30f, 0.31f, 0.33f, 1}, tan{0.55f, 0.47f, 0.34f, 1};
    std::vector<eng::MeshPart> p{
        {MeshBuilder::roundedBox({0.07f, 0.1f, 0.3f}, 0.015f), place({0, 0, 0}), black},             // receiver
        {MeshBuilder::roundedBox({0.075f, 0.08f, 0.26f}, 0.02f), place({0, -0.005f, -0.27f}), tan},  // handguard
        {MeshBuilder::cylinder(0.012f, 0.26f, 10), place({0, 0.005f, -0.52f}, {90, 0, 0}), black},   // barrel
        {MeshBuilder::cylinder(0.02f, 0.05f, 10), place({0, 0.005f, -0.66f}, {90, 0, 0}), grey},     // muzzle
        {MeshBuilder::roundedBox({0.05f, 0.16f, 0.07f}, 0.01f), place({0, -0.11f, -0.06f}, {-12, 0, 0}), grey},
        {MeshBuilder::roundedBox({0.045f, 0.12f, 0.05f}, 0.01f), place({0, -0.09f, 0.1f}, {18, 0, 0}), black},
        {MeshBuilder::roundedBox({0.06f, 0.09f, 0.24f}, 0.02f), place({0, -0.02f, 0.27f}), tan},  // stock
        {MeshBuilder::box({0.03f, 0.04f, 0.14f}), place({0, 0.07f, -0.02f}), black},              // sight rail
        {MeshBuilder::cylinder(0.018f, 0.1f, 10), place({0, 0.1f, -0.02f}, {90, 0, 0}), grey},    // scope
    };
    return held(s, view, "M4", p, {0.24f, -0.24f, -0.52f});
}

// An olive tube over the shoulder with its rocket's warhead showing at the front.
eng::GameObject& rocketLauncher(eng::Scene& s, eng::GameObject& view) {
    const glm::vec4 olive{0.33f, 0.38f, 0.22f, 1}, dark{0.15f, 0.16f, 0.14f, 1}, red{0.75f, 0.18f, 0.12f, 1};
    std::vector<eng::MeshPart> p{
        {MeshBuilder::cylinder(0.075f, 0.95f, 16), place({0, 0, 0}, {90, 0, 0}), olive},
        {MeshBuilder::cylinder(0.085f, 0.06f, 16), place({0, 0, -0.46f}, {90, 0, 0}), dark},
        {MeshBuilder::cylinder(0.085f, 0.06f, 16), place({0, 0, 0.46f}, {90, 0, 0}), dark},
        {MeshBuilder::cone(0.07f, 0.18f, 14), place({0, 0, -0.58f}, {-90, 0, 0}), red},
        {MeshBuilder::roundedBox({0.04f, 0.14f, 0.05f}, 0.01f), place({0, -0.12f, 0.05f}, {15, 0, 0}), dark},
        {MeshBuilder::roundedBox({0.04f, 0.12f, 0.05f}, 0.01f), place({0, -0.11f, -0.2f}), dark},
        {MeshBuilder::box({0.05f, 0.07f, 0.12f}), place({-0.07f, 0.09f, -0.1f}), dark},  // sight
    };
    // Small and low at the edge of the view, so that what comes from the right is seen over it.
    auto& launcher = held(s, view, "Rocket", p, {0.36f, -0.36f, -0.74f});
    launcher.transform().setLocalScale(glm::vec3(0.5f));
    return launcher;
}

// A particle system on a child of `parent`.
eng::ParticleSystem& particles(eng::Scene& s, eng::GameObject& parent, const char* name) {
    return s.create(name, &parent).addComponent<eng::ParticleSystem>();
}

eng::ParticleSystem& muzzleFlash(eng::Scene& s, eng::GameObject& weapon, const char* name, glm::vec3 at) {
    auto& go = s.create(name, &weapon);
    go.transform().setLocalPosition(at);
    go.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone's axis along the barrel
    auto& p = go.addComponent<eng::ParticleSystem>();
    p.playOnAwake = false;
    p.duration = 0.08f;
    p.burstCount = 30;
    p.startLifetime = 0.1f;
    p.startSpeed = 2.5f;
    p.spreadAngle = 30.0f;
    p.startSize = 0.16f;
    p.endSize = 0.04f;
    p.startColor = {1.0f, 0.92f, 0.55f, 1.0f};
    p.endColor = {1.0f, 0.45f, 0.1f, 0.0f};
    p.seed = 3;
    return p;
}

// The launcher's mouth: a bigger, slower burst of fire with smoke rolling off it.
eng::ParticleSystem& rocketFlash(eng::Scene& s, eng::GameObject& launcher) {
    auto& p = muzzleFlash(s, launcher, "RocketFlash", {0.0f, 0.0f, -0.7f});
    p.duration = 0.12f;
    p.burstCount = 40;
    p.startLifetime = 0.22f;
    p.startSpeed = 3.5f;
    p.spreadAngle = 40.0f;
    p.startSize = 0.35f;
    p.endSize = 0.12f;
    auto& smoke = particles(s, p.gameObject(), "Smoke");
    smoke.playOnAwake = false;
    smoke.duration = 0.2f;
    smoke.burstCount = 14;
    smoke.startLifetime = 0.8f;
    smoke.startSpeed = 1.2f;
    smoke.spreadAngle = 60.0f;
    smoke.startSize = 0.25f;
    smoke.endSize = 0.9f;
    smoke.startColor = {0.75f, 0.73f, 0.7f, 0.7f};
    smoke.endColor = {0.6f, 0.6f, 0.6f, 0.0f};
    smoke.seed = 5;
    return p;
}

// What is left where a shot lands: it plays once, facing out of the surface, is heard from there
// (out to `heardUpTo` metres) and removes itself. Every template is built inactive, so that a copy
// wakes (and bursts) only once it is in place.
eng::GameObject& impactTemplate(eng::Scene& s, eng::GameObject& templates, const char* name,
                                eng::AudioClipPtr AudioClipsSource::*clip, float heardUpTo) {
    auto& go = s.create(name, &templates);
    go.addComponent<eng::OneShotEffect>().maxLifetime = 3.0f;
    auto& sound = go.addComponent<eng::AudioSource>();
    sound.spatial = true;
    sound.minDistance = heardUpTo / 10.0f;
    sound.maxDistance = heardUpTo;
    go.addComponent<ImpactSound>().clip = clip;
    return go;
}

// A rifle round's hit: a puff of dust and a few sparks.
eng::GameObject& bulletImpact(eng::Scene& s, eng::GameObject& templates) {
    auto& go = impactTemplate(s, templates, "BulletImpact", &AudioClipsSource::BulletHit, 40.0f);
    auto& dust = particles(s, go, "Dust");
    dust.duration = 0.1f;
    dust.burstCount = 18;
    dust.startLifetime = 0.7f;
    dust.startSpeed = 1.8f;
    dust.spreadAngle = 45.0f;
    dust.gravity = 1.5f;
    dust.startSize = 0.18f;
    dust.endSize = 0.6f;
    dust.startColor = {0.62f, 0.56f, 0.47f, 0.9f};
    dust.endColor = {0.55f, 0.5f, 0.45f, 0.0f};
    dust.seed = 21;
    auto& sparks = particles(s, go, "Sparks");
    sparks.duration = 0.05f;
    sparks.burstCount = 14;
    sparks.startLifetime = 0.3f;
    sparks.startSpeed = 6.0f;
    sparks.spreadAngle = 60.0f;
    sparks.gravity = 8.0f;
    sparks.startSize = 0.07f;
    sparks.endSize = 0.02f;
    sparks.startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    sparks.endColor = {1.0f, 0.5f, 0.1f, 0.0f};
    sparks.seed = 23;
    go.setActive(false);
    return go;
}

// A rocket's hit: a fireball, thick smoke rising and sparks thrown wide.
eng::GameObject& rocketBlast(eng::Scene& s, eng::GameObject& templates) {
    auto& go = impactTemplate(s, templates, "RocketBlast", &AudioClipsSource::Explosion, 90.0f);
    auto& fire = particles(s, go, "Fireball");
    fire.duration = 0.15f;
    fire.burstCount = 45;
    fire.startLifetime = 0.55f;
    fire.startSpeed = 4.5f;
    fire.spreadAngle = 90.0f;
    fire.startSize = 1.3f;
    fire.endSize = 3.4f;
    fire.startColor = {1.0f, 0.85f, 0.4f, 1.0f};
    fire.endColor = {0.9f, 0.25f, 0.05f, 0.0f};
    fire.seed = 31;
    auto& smoke = particles(s, go, "Smoke");
    smoke.duration = 0.3f;
    smoke.burstCount = 26;
    smoke.startLifetime = 1.8f;
    smoke.startSpeed = 1.8f;
    smoke.spreadAngle = 70.0f;
    smoke.gravity = -0.8f;  // it rises
    smoke.startSize = 1.4f;
    smoke.endSize = 4.2f;
    smoke.startColor = {0.3f, 0.28f, 0.26f, 0.85f};
    smoke.endColor = {0.45f, 0.45f, 0.45f, 0.0f};
    smoke.seed = 33;
    auto& sparks = particles(s, go, "Sparks");
    sparks.duration = 0.1f;
    sparks.burstCount = 40;
    sparks.startLifetime = 0.8f;
    sparks.startSpeed = 10.0f;
    sparks.spreadAngle = 80.0f;
    sparks.gravity = 9.0f;
    sparks.startSize = 0.1f;
    sparks.endSize = 0.03f;
    sparks.startColor = {1.0f, 0.9f, 0.45f, 1.0f};
    sparks.endColor = {1.0f, 0.4f, 0.05f, 0.0f};
    sparks.seed = 35;
    go.setActive(false);
    return go;
}

// A glowing streak of light down -Z with a short fading trail: the rifle's round, seen as it flies.
eng::GameObject& tracer(eng::Scene& s, eng::GameObject& templates, eng::GameObject& impact) {
    const glm::vec4 hot{1.0f, 0.9f, 0.55f, 1.0f};
    auto& go = house::mergedObject(s, templates, "Tracer",
                                   {{MeshBuilder::box({0.06f, 0.06f, 2.0f}), place({0, 0, 1.0f}), hot}},
                                   eng::Material::color(glm::vec4(1.0f)));
    if (auto* r = go.getComponent<eng::MeshRenderer>()) {
        r->castShadows = false;
        r->material.emission = {2.4f, 1.9f, 0.9f};
    }
    auto& trail = particles(s, go, "Trail");
    trail.looping = true;
    trail.burstCount = 0;
    trail.rateOverTime = 240.0f;
    trail.startLifetime = 0.08f;
    trail.startSpeed = 0.0f;
    trail.startSize = 0.09f;
    trail.endSize = 0.02f;
    trail.startColor = hot;
    trail.endColor = {1.0f, 0.6f, 0.2f, 0.0f};
    trail.seed = 41;
    auto& flight = go.addComponent<ShotFlight>();
    flight.speed = 180.0f;
    flight.impact = &impact;
    go.setActive(false);
    return go;
}

// The rocket in flight, nose first down -Z, its motor burning and smoke streaming behind it.
eng::GameObject& rocketRound(eng::Scene& s, eng::GameObject& templates, eng::GameObject& impact) {
    const glm::vec4 olive{0.33f, 0.38f, 0.22f, 1}, red{0.75f, 0.18f, 0.12f, 1}, dark{0.15f, 0.16f, 0.14f, 1};
    auto& go = house::mergedObject(s, templates, "RocketRound",
                                   {
                                       {MeshBuilder::cylinder(0.05f, 0.42f, 12), place({0, 0, 0}, {90, 0, 0}), olive},
                                       {MeshBuilder::cone(0.05f, 0.14f, 12), place({0, 0, -0.28f}, {-90, 0, 0}), red},
                                       {MeshBuilder::box({0.2f, 0.01f, 0.1f}), place({0, 0, 0.18f}), dark},
                                       {MeshBuilder::box({0.01f, 0.2f, 0.1f}), place({0, 0, 0.18f}), dark},
                                   },
                                   eng::Material::color(glm::vec4(1.0f)));
    if (auto* r = go.getComponent<eng::MeshRenderer>()) r->castShadows = false;
    auto& motor = particles(s, go, "Motor");
    motor.transform().setLocalPosition({0.0f, 0.0f, 0.25f});
    motor.looping = true;
    motor.burstCount = 0;
    motor.rateOverTime = 200.0f;
    motor.startLifetime = 0.07f;
    motor.startSpeed = 0.5f;
    motor.spreadAngle = 180.0f;
    motor.startSize = 0.28f;
    motor.endSize = 0.08f;
    motor.startColor = {1.0f, 0.85f, 0.35f, 1.0f};
    motor.endColor = {1.0f, 0.3f, 0.05f, 0.0f};
    motor.seed = 43;
    auto& smoke = particles(s, go, "Smoke");
    smoke.transform().setLocalPosition({0.0f, 0.0f, 0.3f});
    smoke.looping = true;
    smoke.burstCount = 0;
    smoke.rateOverTime = 120.0f;
    smoke.startLifetime = 0.9f;
    smoke.startSpeed = 0.3f;
    smoke.spreadAngle = 180.0f;
    smoke.startSize = 0.22f;
    smoke.endSize = 0.8f;
    smoke.startColor = {0.8f, 0.78f, 0.75f, 0.6f};
    smoke.endColor = {0.6f, 0.6f, 0.6f, 0.0f};
    smoke.seed = 45;
    auto& flight = go.addComponent<ShotFlight>();
    flight.speed = 110.0f;
    flight.impact = &impact;
    go.setActive(false);
    return go;
}

}  // namespace

void buildGunView(eng::Scene& s) {
    eng::GameObject* player = s.root("Player");
    eng::GameObject* camera = s.findPath("Player/PlayerCamera");
    if (!player || !camera) return;
    // The player hears the monsters' placed sounds with the camera's ears.
    camera->addComponent<eng::AudioListener>();
    auto& view = s.create("GunCam", camera);
    view.setActive(false);
    auto& hands = player->addComponent<PlayerManager>();
    hands.GunCam = &view;
    auto& m4 = rifle(s, view);
    hands.M4 = &m4;
    auto& launcher = rocketLauncher(s, view);
    hands.Rocket = &launcher;
    hands.muzzleFlash = &muzzleFlash(s, m4, "MuzzleFlash", {0.0f, 0.005f, -0.7f});
    hands.rocketFlash = &rocketFlash(s, launcher);
    auto& templates = s.create("ShotTemplates");
    hands.Tracer = &tracer(s, templates, bulletImpact(s, templates));
    hands.RocketRound = &rocketRound(s, templates, rocketBlast(s, templates));
}

}  // namespace puzzles
