// The character group's build step: every level's sausage monsters with their patrol loops, each
// with the catch cutscene's camera, player figure, magic effect and hot dog, the blood effect
// they leave behind, and the family's pets.
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "content/characters/character_effects.h"
#include "content/characters/character_models.h"
#include "content/characters/character_parts.h"
#include "content/levels/enemy_patrols.h"
#include "content/levels/gameplay_parts.h"
#include "content/levels/level_places.h"
#include "content/menus/menu_style.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/chase_alert.h"
#include "game/characters/companion_ai.h"
#include "game/characters/enemy_script.h"
#include "game/characters/monster_voice.h"
#include "game/characters/waypoint_ai.h"

namespace characters {
namespace {

// The point of the scene's navigation mesh nearest to (x, z), so that a monster can stand on every
// waypoint (a waypoint it cannot reach within 0.6 m would stop its patrol for good). The scene's
// own mesh, not the one current, which is the last scene's while this one is being built.
glm::vec3 onFloor(const eng::Scene& s, glm::vec2 p) {
    glm::vec3 at{p.x, 0.0f, p.y};
    glm::vec3 snapped;
    if (eng::NavMesh* nav = eng::NavMesh::of(s); nav && nav->samplePosition(at, kWaypointSnap, snapped)) return snapped;
    return at;
}

// The catch cutscene's staging, children of the monster so they stand where it catches: the
// player's figure in front of it, the camera off to one side.
void catchRig(eng::Scene& s, eng::GameObject& m, EnemyScript& e, float scale) {
    auto& cam = s.create("DeadCam", &m);
    // Front left, three quarters on: the monster's face, with the caught figure beside it.
    cam.transform().setLocalPosition({-2.3f, 2.0f, -3.4f});
    cam.transform().lookAt(m.transform().transformPoint({0.25f, 1.15f, -0.6f}));
    auto& c = cam.addComponent<eng::Camera>();
    c.fieldOfView = 55.0f;
    c.nearClip = 0.05f;
    c.farClip = 300.0f;
    c.depth = 5.0f;
    cam.setActive(false);
    e.DeadCam = &cam;

    const glm::vec3 front{0.45f * scale, 0.0f, -kDummyDistance * (0.6f + 0.4f * scale)};
    auto& dummy = playerDummy(s, &m, "DummyPlayer");
    dummy.transform().setLocalPosition(front);
    dummy.transform().setLocalEulerAngles({0.0f, 160.0f, 0.0f});  // facing the monster
    dummy.setActive(false);
    e.DummyPlayer = &dummy;

    auto& magic = magicEffect(s, &m, "MagicParticle");
    magic.transform().setLocalPosition(front);
    e.MagicParticle = &magic;

    auto& dog = hotDog(s, &m, "HotDog");
    dog.transform().setLocalPosition(front);
    dog.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});  // lying across in front of the monster
    dog.setActive(false);
    e.HotDog = &dog;
}

void enemy(eng::Scene& s, eng::GameObject& folder, const EnemyPatrol& p, eng::GameObject& player,
           eng::GameObject& blood) {
    const bool little = p.name == EnemyScript::kLittleSausageName;
    const float scale = little ? 0.7f : 1.0f;
    auto& patrol = s.create(p.name + "Patrol", &folder);
    std::vector<eng::Ref<eng::GameObject>> waypoints;
    for (size_t i = 0; i < p.waypoints.size(); ++i) {
        auto& wp = s.create("WP" + std::to_string(i), &patrol);
        wp.transform().setPosition(onFloor(s, p.waypoints[i]));
        waypoints.emplace_back(wp);
    }

    auto& m = sausageMonster(s, &folder, p.name, scale);
    m.setTag("Enemy");
    m.transform().setPosition(waypoints.front()->transform().position());
    if (waypoints.size() > 1) {
        // Facing the way it will walk.
        const glm::vec3 d = waypoints[1]->transform().position() - m.transform().position();
        m.transform().setEulerAngles({0.0f, glm::degrees(std::atan2(-d.x, -d.z)), 0.0f});
    }
    auto& rb = m.addComponent<eng::Rigidbody>();
    rb.setKinematic(true);
    rb.setUseGravity(false);
    auto& col = m.addComponent<eng::CapsuleCollider>();
    col.radius = 0.45f * scale;
    col.height = 2.05f * scale;
    col.center = {0.0f, 1.02f * scale, 0.0f};
    auto& agent = m.addComponent<eng::NavMeshAgent>();
    agent.speed = little ? p.speed : 1.0f;  // the others take theirs from the mode when they start
    agent.acceleration = 12.0f;
    agent.angularSpeed = 360.0f;
    agent.radius = 0.4f;
    agent.height = 2.0f * scale;
    agent.stoppingDistance = 0.1f;  // a waypoint counts as reached within 0.6 m
    agent.baseOffset = -0.08f;      // the mesh lies a voxel above the floor; keep the feet on it

    auto& e = m.addComponent<EnemyScript>();
    e.BloodParticle = &blood;
    if (little) e.MinCatchingDis = p.minCatchingDis;
    e.objectToChase = &player;
    e.waypoints = waypoints;
    m.addComponent<MonsterVoice>();
    catchRig(s, m, e, scale);
    m.setActive(false);  // the level set-up wakes a level's monsters when it begins
}

// The family's dog follows the player about the house and yard; the cat trails after the dog.
void companions(eng::Scene& s, eng::GameObject& player) {
    auto& root = s.create("Companions");
    auto pet = [&](eng::GameObject& go, glm::vec3 at, float radius) -> eng::GameObject& {
        go.transform().setPosition(onFloor(s, {at.x, at.z}));
        auto& rb = go.addComponent<eng::Rigidbody>();
        rb.setKinematic(true);
        rb.setUseGravity(false);
        auto& agent = go.addComponent<eng::NavMeshAgent>();
        agent.radius = radius;
        agent.height = 0.8f;
        agent.acceleration = 20.0f;
        agent.angularSpeed = 540.0f;
        agent.stoppingDistance = 0.5f;
        agent.baseOffset = -0.08f;
        return go;
    };
    auto& d = pet(dog(s, &root, "Dog"), {2.0f, 0.0f, -10.0f}, 0.35f);
    d.addComponent<CompanionAi>().objectToChase = &player;
    auto& c = pet(cat(s, &root, "Cat"), {-1.5f, 0.0f, -9.0f}, 0.25f);
    c.addComponent<WaypointAI>().objectToChase = &d;
}

// Red bars along the window's edges, over the view and under the HUD, that pulse while a monster
// chases; a wider, fainter band inside each gives them a soft inner edge.
void chaseWarning(eng::Scene& s, eng::GameObject& enemies) {
    auto& alert = s.create(kChaseAlert).addComponent<ChaseAlert>();
    std::vector<EnemyScript*> found;
    enemies.getComponentsInChildren(found, true);
    for (EnemyScript* e : found) alert.enemies.emplace_back(e);

    auto& warning = s.create(kChaseWarning);
    warning.addComponent<eng::Canvas>().sortOrder = 8;
    warning.addComponent<eng::RectTransform>().stretch();
    struct Edge {
        const char* name;
        glm::vec2 min, max, pivot;
        bool across;  // runs along the width
    };
    const Edge sides[] = {{"Top", {0, 1}, {1, 1}, {0.5f, 1}, true},
                          {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, true},
                          {"Left", {0, 0}, {0, 1}, {0, 0.5f}, false},
                          {"Right", {1, 0}, {1, 1}, {1, 0.5f}, false}};
    for (const Edge& e : sides)
        for (auto [suffix, thickness, weight] : {std::tuple{"", 34.0f, 1.0f}, std::tuple{"Glow", 90.0f, 0.45f}}) {
            auto& go = s.create(std::string(e.name) + suffix, &warning);
            auto& rt = go.addComponent<eng::RectTransform>();
            rt.anchorMin = e.min;
            rt.anchorMax = e.max;
            rt.pivot = e.pivot;
            rt.sizeDelta = e.across ? glm::vec2(0.0f, thickness) : glm::vec2(thickness, 0.0f);
            auto& img = menu_style::image(go, {0.9f * weight + 0.1f, 0.05f, 0.05f, 1.0f});
            alert.edges.emplace_back(&img);
        }
    warning.setActive(false);
    alert.Warning = &warning;
}

}  // namespace
}  // namespace characters

namespace gameplay {

void buildCharacters(eng::Scene& s) {
    using namespace characters;
    std::string source, error;
    auto table = choosePatrols(level::FloorCheck::of(s), source, error);
    if (!table) throw std::runtime_error(error);
    eng::GameObject* player = s.root("Player");
    if (!player) throw std::runtime_error("characters: no \"Player\" to chase");

    auto& templates = s.create(kTemplatesRoot);
    auto& blood = bloodEffect(s, &templates, "BloodParticle");
    templates.setActive(false);
    // The template stays inactive so a copy wakes, and bursts, only once it has been put in place.

    auto& root = s.create(kEnemiesRoot);
    int count = 0;
    for (const LevelPatrols& level : *table) {
        auto& folder = s.create(level.level, &root);
        for (const EnemyPatrol& p : level.enemies) {
            enemy(s, folder, p, *player, blood);
            ++count;
        }
    }
    companions(s, *player);
    chaseWarning(s, root);
    eng::log("[Characters] " + std::to_string(count) + " sausage monsters on patrol in " +
             std::to_string(table->size()) + " levels" +
             (source == "the built-in patrols" ? std::string() : ", read from " + source));
}

}  // namespace gameplay
