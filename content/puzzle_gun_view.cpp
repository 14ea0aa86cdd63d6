// The gun view: the rifle and the rocket launcher held at the lower right of the player's view,
// under the player's camera so they turn with it, and the rifle's muzzle flash. Also the player's
// hands, the component that draws, fires and uses.
#include <vector>

#include "content/house_kit.h"
#include "content/puzzle_parts.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/puzzles/player_manager.h"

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
    return held(s, view, "Rocket", p, {0.22f, -0.16f, -0.42f});
}

eng::ParticleSystem& muzzleFlash(eng::Scene& s, eng::GameObject& rifleObject) {
    auto& go = s.create("MuzzleFlash", &rifleObject);
    go.transform().setLocalPosition({0.0f, 0.005f, -0.7f});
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

}  // namespace

void buildGunView(eng::Scene& s) {
    eng::GameObject* player = s.root("Player");
    eng::GameObject* camera = s.findPath("Player/PlayerCamera");
    if (!player || !camera) return;
    auto& view = s.create("GunCam", camera);
    view.setActive(false);
    auto& hands = player->addComponent<PlayerManager>();
    hands.GunCam = &view;
    auto& m4 = rifle(s, view);
    hands.M4 = &m4;
    hands.Rocket = &rocketLauncher(s, view);
    hands.muzzleFlash = &muzzleFlash(s, m4);
}

}  // namespace puzzles
