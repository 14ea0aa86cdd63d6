// The level step of "GamePlay": the level table chosen and checked against the scene, then the
// timer, one root per level with its spawn point and its own dressing, the goal triggers with
// their markers and the levels' opening and closing cutscenes as the table places them, the second
// van, the particle effects, and the table's levels handed to the level set-up. When even the
// built-in table has a fault no level is built: its line goes to the log and onto a card with the
// way back to the menu.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/characters/character_models.h"
#include "content/characters/character_parts.h"
#include "content/house/house_data.h"
#include "content/house/house_kit.h"
#include "content/house/house_layout.h"
#include "content/levels/level_parts.h"
#include "content/levels/level_table.h"
#include "content/levels/level_ui_kit.h"
#include "content/menus/menu_style.h"
#include "engine/anim/camera_track.h"
#include "engine/anim/timeline.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_draw_list.h"
#include "engine/scene/transform.h"
#include "game/characters/enemy_script.h"
#include "game/core/game_manager.h"
#include "game/level/foot_prints.h"
#include "game/level/game_play_handler.h"
#include "game/level/help_manager.h"
#include "game/level/marker_handler.h"
#include "game/level/markers.h"
#include "game/level/satrt_video_handler.h"
#include "game/level/time_handler.h"
#include "game/level/ui_manager.h"

namespace level {
namespace {

using eng::MeshBuilder;

eng::Material glow(glm::vec4 color, glm::vec3 emission) {
    eng::Material m = eng::Material::color(color);
    m.emission = emission;
    return m;
}

// A goal: a trigger the player walks into, a glowing ring and a column of light to aim for, and
// a marker that points at it from anywhere.
void goal(eng::Scene& s, eng::GameObject& root, const GoalPlace& place, eng::GameObject& marker) {
    auto& go = s.create(place.name, &root);
    go.transform().setPosition(place.position);
    const float radius = place.radius;
    auto& trigger = go.addComponent<eng::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {radius * 2.0f, 3.0f, radius * 2.0f};
    trigger.center = {0.0f, 1.5f, 0.0f};
    go.addComponent<MarkerHandler>();
    std::vector<eng::MeshPart> ring;
    for (int i = 0; i < 16; ++i) {
        const float a = 6.2832f * i / 16.0f;
        ring.push_back(
            {MeshBuilder::box({0.5f, 0.06f, 0.18f}),
             house::place({radius * std::cos(a), 0.04f, radius * std::sin(a)}, {0.0f, -glm::degrees(a) + 90.0f, 0.0f}),
             glm::vec4(1.0f)});
    }
    house::mergedObject(s, go, "Ring", ring, glow({0.35f, 1.0f, 0.45f, 1.0f}, {0.3f, 1.2f, 0.4f}));
    house::meshObject(s, go, "Beam", MeshBuilder::cylinder(1.1f, 9.0f, 20),
                      glow({0.45f, 1.0f, 0.55f, 0.32f}, {0.35f, 1.0f, 0.45f}), {0.0f, 4.5f, 0.0f});
    // The marker points at the middle of the column, above people's heads.
    auto& aim = s.create("MarkerPoint", &go);
    aim.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    aim.addComponent<Markers>().WayPointPrefab = &marker;
    go.setActive(false);
}

// A shoe print, white on clear: the ball of the foot and the heel, soft at the edges.
eng::TextureId footprintImage() {
    static const eng::TextureId id = [] {
        eng::CpuImage img;
        img.width = 32;
        img.height = 64;
        img.pixels.assign(static_cast<size_t>(img.width * img.height * 4), 0);
        auto blob = [](float x, float y, float cx, float cy, float rx, float ry) {
            const float d = std::sqrt((x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry));
            return std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f);
        };
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                const float a =
                    std::max(blob(fx, fy, 16.0f, 20.0f, 11.0f, 17.0f), blob(fx, fy, 16.5f, 50.0f, 8.0f, 11.0f));
                uint8_t* px = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<uint8_t>(a * 255.0f);
            }
        return eng::TextureRegistry::instance().add(std::move(img));
    }();
    return id;
}

// Footprints from the spawn point of the first level to the front door, stepping in turn.
void footprints(eng::Scene& s, eng::GameObject& levelRoot, glm::vec3 from, glm::vec3 to) {
    auto& trail = s.create("FootPrints", &levelRoot);
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    const int steps = static_cast<int>(len / 1.2f);
    const float yaw = glm::degrees(std::atan2(-d.x, -d.z));
    for (int i = 1; i < steps; ++i) {
        const glm::vec3 side = glm::normalize(glm::cross(d, glm::vec3(0, 1, 0))) * ((i % 2) ? 0.18f : -0.18f);
        auto& print = s.create("FootPrint" + std::to_string(i), &trail);
        print.transform().setPosition(from + d * (static_cast<float>(i) / steps) + side + glm::vec3(0, 0.04f, 0));
        print.transform().setEulerAngles({-90.0f, yaw, 0.0f});
        auto& sprite = print.addComponent<eng::SpriteRenderer>();
        sprite.sprite = footprintImage();
        sprite.size = {0.24f, 0.48f};
        sprite.color = {0.25f, 0.80f, 1.0f, 0.9f};
        print.addComponent<FootPrints>();
    }
}

// A big arrow over the front door that bobs, for the first level.
void helpArrow(eng::Scene& s, eng::GameObject& levelRoot) {
    auto& help = s.create("Help", &levelRoot);
    auto& arrow = s.create("Arrow", &help);
    // Just inside the front door, over the way out, where the first level's player sees it.
    const glm::vec3 frontDoor = house::houseData().house.door(house::kFrontDoorName)->doorway.center;
    arrow.transform().setPosition(frontDoor + glm::vec3(0.0f, 2.5f, -1.2f));
    const eng::Material orange = glow({1.0f, 0.55f, 0.12f, 1.0f}, {0.8f, 0.35f, 0.05f});
    house::meshObject(s, arrow, "Head", MeshBuilder::cone(0.45f, 0.7f, 16), orange, {0.0f, 0.0f, 0.0f},
                      {180.0f, 0.0f, 0.0f});
    house::meshObject(s, arrow, "Shaft", MeshBuilder::cylinder(0.16f, 0.7f, 12), orange, {0.0f, 0.65f, 0.0f});
    arrow.setActive(false);
    auto& manager = help.addComponent<HelpManager>();
    manager.Arrow = &arrow;
}

// A flight over the scene, for a level's opening or closing: a camera on a timeline.
eng::GameObject& cutscene(eng::Scene& s, eng::GameObject& root, const Cutscene& shot) {
    auto& go = s.create(shot.name, &root);
    auto& timeline = go.addComponent<eng::Timeline>();
    auto& cam = s.create("Camera", &go);
    auto& camera = cam.addComponent<eng::Camera>();
    camera.fieldOfView = 58.0f;
    camera.farClip = 400.0f;
    camera.depth = 10.0f;  // over the player's camera, which stays on during a closing flight
    auto& track = timeline.addCameraTrack(cam);
    const size_t last = shot.poses.size() - 1;
    for (size_t i = 0; i < shot.poses.size(); ++i)
        track.key(shot.seconds * static_cast<double>(i) / static_cast<double>(last), shot.poses[i].position,
                  shot.poses[i].rotation);
    timeline.setDuration(shot.seconds);
    go.setActive(false);
    return go;
}

// Stand-ins for a level's monsters in its opening shot: each walks from its patrol's start towards
// the next point for the length of the shot. The real monsters wake at their starts when play
// begins, so the shot shows where they are without setting them loose before the player is there.
void monsterStandIns(eng::Scene& s, eng::GameObject& shot, const std::string& level, double seconds) {
    const eng::GameObject* folder = s.findPath(std::string(characters::kEnemiesRoot) + "/" + level);
    if (!folder) {
        eng::log("Cutscenes: no monsters of " + level + " for the opening shot " + shot.name());
        return;
    }
    constexpr float kStroll = 1.5f;  // metres a second
    for (const auto& child : folder->children()) {
        const auto* monster = child->getComponent<EnemyScript>();
        if (!monster || monster->waypoints.size() < 2 || !monster->waypoints[0] || !monster->waypoints[1]) continue;
        auto floor = [](const eng::GameObject& wp) {
            const glm::vec3 p = wp.transform().position();
            return glm::vec3(p.x, 0.0f, p.z);
        };
        const glm::vec3 from = floor(*monster->waypoints[0]), next = floor(*monster->waypoints[1]);
        const glm::vec3 way = glm::normalize(next - from);
        const float walked = std::min(glm::distance(from, next), kStroll * static_cast<float>(seconds));
        const glm::vec3 facing{0.0f, glm::degrees(std::atan2(-way.x, -way.z)), 0.0f};
        auto& figure =
            characters::sausageMonster(s, &shot, child->name() + "StandIn", monster->isLittleSausage() ? 0.7f : 1.0f);
        shot.getComponent<eng::Timeline>()
            ->addCameraTrack(figure, eng::Interpolation::Linear)
            .key(0.0, from, facing)
            .key(seconds, from + way * walked, facing);
    }
}

void cutscenes(eng::Scene& s, const std::vector<Cutscene>& shots) {
    auto& root = s.create("Cutscenes");
    for (const Cutscene& shot : shots) {
        eng::GameObject& go = cutscene(s, root, shot);
        if (!shot.standIns.empty()) monsterStandIns(s, go, shot.standIns, shot.seconds);
    }
}

// Smoke from the chimney and sparkles over the flower beds.
std::vector<eng::Ref<eng::GameObject>> particles(eng::Scene& s) {
    auto& root = s.create("Effects");
    auto& smoke = s.create("PlayerParticles0", &root);
    const glm::vec2 chimney = house::houseData().house.chimney;
    smoke.transform().setPosition({chimney.x, house::kWallHeight + 6.0f, chimney.y});
    auto& ps = smoke.addComponent<eng::ParticleSystem>();
    ps.looping = true;
    ps.duration = 4.0f;
    ps.burstCount = 0;
    ps.rateOverTime = 6.0f;
    ps.startLifetime = 5.0f;
    ps.startSpeed = 0.9f;
    ps.spreadAngle = 18.0f;
    ps.startSize = 0.7f;
    ps.endSize = 2.4f;
    ps.startColor = {0.85f, 0.85f, 0.85f, 0.55f};
    ps.endColor = {0.75f, 0.75f, 0.78f, 0.0f};
    auto& sparkles = s.create("PlayerParticles1", &root);
    sparkles.transform().setPosition({0.0f, 0.6f, 2.0f});
    auto& sp = sparkles.addComponent<eng::ParticleSystem>();
    sp.looping = true;
    sp.duration = 3.0f;
    sp.burstCount = 0;
    sp.rateOverTime = 8.0f;
    sp.startLifetime = 2.5f;
    sp.startSpeed = 0.6f;
    sp.spreadAngle = 70.0f;
    sp.startSize = 0.12f;
    sp.endSize = 0.04f;
    sp.startColor = {1.0f, 0.95f, 0.55f, 0.9f};
    sp.endColor = {1.0f, 0.85f, 0.4f, 0.0f};
    sp.seed = 7;
    return {&smoke, &sparkles};
}

// The second van, parked in the west of the front yard: a plain blue delivery van.
eng::GameObject& secondVan(eng::Scene& s) {
    auto& go = s.create("Van");
    const house::YardVan& parked = house::houseData().yard.van("Van");
    go.transform().setPosition(parked.position);
    go.transform().setEulerAngles({0.0f, parked.yaw, 0.0f});
    house::VanLook look;
    look.paint = {0.28f, 0.46f, 0.78f, 1.0f};
    look.stripe = {0.95f, 0.95f, 0.92f, 1.0f};
    look.accent = {0.98f, 0.80f, 0.15f, 1.0f};
    look.sausageOnRoof = false;
    house::buildVan(s, go, look);
    return go;
}

void showFault(eng::Scene& s, UIManager& ui, const std::string& line) {
    using namespace menu_style;
    eng::GameObject* canvasObject = s.root(kPanelsCanvas);
    auto& card = panel(s, *canvasObject, "LevelTableFault", {1200.0f, 640.0f}, {0.0f, 70.0f});
    card.parent()->setActive(true);
    heading(s, card, "LEVEL NOT PLAYABLE", 1100.0f);
    auto& t = text(widget(s, card, "FaultText", {0.5f, 0.5f}, {1080.0f, 260.0f}, {0.0f, 20.0f}), line, 36.0f, kText);
    t.alignment = eng::TextAlign::MiddleCenter;
    panelButton(s, card, "HomeBtn", "HOME", ui, "MainMenuBtn", {0.0f, -220.0f}, {340.0f, 130.0f}, kNeutral);
    // The intro's SKIP would sit over the card and lead nowhere.
    if (eng::GameObject* intro = s.root(characters::kIntroRoot))
        if (auto* story = intro->getComponent<SatrtVideoHandler>()) story->offerSkip = false;
}

}  // namespace

void buildLevels(eng::Scene& s) {
    eng::GameObject& setUp = *s.root(kSetUpObject);
    auto& gph = *setUp.getComponent<GamePlayHandler>();
    auto& ui = *setUp.getComponent<UIManager>();
    GameManager* gm = GameManager::instance.get();

    std::string source, error;
    std::optional<LevelTable> table = chooseLevelTable(s, source, error);

    auto& timer = s.create("TimeHandler");
    timer.addComponent<TimeHandler>();
    timer.setActive(false);

    auto& marker = *s.findPath("Templates/WayPointMarker");
    auto& levels = s.create("Levels");
    for (int i = 0; i < kLevelCount; ++i) {
        auto& root = s.create(levelName(i), &levels);
        auto& spawn = s.create("PlayerPos", &root);
        const LevelEntry* entry = table ? &table->levels[static_cast<size_t>(i)] : nullptr;
        if (entry && entry->spawn) {
            spawn.transform().setPosition(entry->spawn->position);
            spawn.transform().setEulerAngles({0.0f, entry->spawn->yaw, 0.0f});
        }
        if (entry && entry->guide) {
            footprints(s, root, spawn.transform().position(),
                       house::houseData().house.door(house::kFrontDoorName)->doorway.center + glm::vec3(0, 0, -1.0f));
            helpArrow(s, root);
        }
        root.setActive(false);
    }
    auto& goals = s.create("Goals");
    if (table)
        for (const GoalPlace& place : table->goals) goal(s, goals, place, marker);
    cutscenes(s, table ? table->cutscenes : std::vector<Cutscene>{});

    gph.TimeHandler = &timer;
    gph.Gdata = gm ? gm->Gdata : nullptr;
    gph.Player = s.root("Player");
    gph.PlayerCamera = s.findPath("Player/PlayerCamera");
    gph.PlayerControls = s.root("PlayerControls");
    gph.Van = &secondVan(s);
    gph.PlayerParticles = particles(s);
    if (eng::GameObject* van = s.root("SausageVan")) gph.SausageVan = van;
    ui.Gdata = gph.Gdata;
    ui.TempCam = s.root("TempCam");
    if (eng::GameObject* label = s.findPath(std::string(kHudPath) + "/LevelPlate/LevelText"))
        if (gm)
            label->getComponent<eng::Text>()->setText("LEVEL " + std::to_string(gm->LevelSelected + 1) +
                                                      (gm->ModeSelected == 0 ? " - NORMAL" : " - HARD"));

    if (!table || !resolveLevels(
                      *table, [&s](const std::string& path) { return s.findPath(path); }, error)) {
        eng::log(error);
        showFault(s, ui, error);
        return;
    }
    eng::log("Level table read from " + source);
    for (LevelEntry& e : table->levels) gph.levels.push_back(std::move(e.level));
}

}  // namespace level
