// The story intro, staged at the house's front door: in the front yard a girl stands idle while a
// sausage monster hammers away; the double front door swings open and she walks into the hall with
// the monster after her; inside it catches her, and a magic flash leaves a hot dog where she
// stood. Three cameras, one for each shot; a Skip button on its own canvas for the whole intro.
#include <string>
#include <utility>

#include "content/characters/character_effects.h"
#include "content/characters/character_models.h"
#include "content/characters/character_parts.h"
#include "content/house/house_data.h"
#include "content/house/house_kit.h"
#include "content/levels/gameplay_parts.h"
#include "content/levels/level_ui_kit.h"
#include "content/menus/menu_style.h"
#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "game/characters/character_animators.h"
#include "game/characters/fly.h"
#include "game/level/satrt_video_handler.h"
#include "game/puzzles/open_door.h"

namespace characters {
namespace {

using eng::MeshBuilder;

// Where the shots happen, on the floor.
constexpr glm::vec3 kGirlWaits{2.0f, 0.0f, 9.0f};
constexpr glm::vec3 kMonsterWorks{-4.5f, 0.0f, 9.5f};
constexpr glm::vec3 kGirlCaught{0.0f, 0.0f, -3.4f};
constexpr glm::vec3 kMonsterCatches{0.0f, 0.0f, -1.9f};

eng::GameObject& staged(eng::GameObject& go, glm::vec3 at, float yaw) {
    go.transform().setPosition(at);
    go.transform().setEulerAngles({0.0f, yaw, 0.0f});
    go.setActive(false);
    return go;
}

eng::Camera& shot(eng::Scene& s, eng::GameObject& parent, const std::string& name, glm::vec3 from, glm::vec3 at) {
    auto& go = s.create(name, &parent);
    go.transform().setPosition(from);
    go.transform().lookAt(at);
    auto& c = go.addComponent<eng::Camera>();
    c.fieldOfView = 50.0f;
    c.nearClip = 0.05f;
    c.farClip = 300.0f;
    c.depth = 4.0f;  // over the view behind the objective panel
    go.setActive(false);
    return c;
}

// One leaf of the double door: a hinge at the door post turning a panelled wooden leaf that
// reaches to the middle of the doorway (`towards` is +1 when it reaches to +X).
eng::GameObject& leaf(eng::Scene& s, eng::GameObject& parent, const house::PlanDoor& front, const std::string& name,
                      float towards) {
    const float width = front.doorway.width * 0.5f;
    auto& hinge = s.create(name, &parent);
    hinge.transform().setLocalPosition({-towards * width, 0.0f, house::frontLeafHingeZ(front)});
    const glm::vec4 wood{0.55f, 0.30f, 0.14f, 1.0f}, frame{0.38f, 0.20f, 0.09f, 1.0f};
    std::vector<eng::MeshPart> parts;
    const float cx = towards * width * 0.5f;
    parts.push_back({MeshBuilder::box({width - 0.02f, front.height - 0.02f, 0.06f}),
                     house::place({cx, front.height * 0.5f, 0.0f}), wood});
    for (float y : {0.6f, 1.55f})  // raised panels on both faces
        for (float z : {-0.035f, 0.035f})
            parts.push_back({MeshBuilder::box({width * 0.66f, 0.7f, 0.02f}), house::place({cx, y, z}), frame});
    for (float z : {-0.07f, 0.07f})  // a brass knob each side, by the middle of the doorway
        parts.push_back({MeshBuilder::sphere(0.045f, 10, 8),
                         house::place({towards * (width - 0.1f), 1.0f, z}),
                         {0.85f, 0.68f, 0.25f, 1.0f}});
    house::mergedObject(s, hinge, "Leaf", parts, eng::Material::textured(eng::ProceduralTexture::Wood));
    auto& solid = house::solidBox(s, hinge, "Solid", {cx, front.height * 0.5f, 0.0f}, {width, front.height, 0.08f});
    (void)solid;
    // A kinematic body, so the collider swings with the leaf.
    auto& rb = hinge.addComponent<eng::Rigidbody>();
    rb.setKinematic(true);
    rb.setUseGravity(false);
    return hinge;
}

// Position and facing keys of a figure walking through `points` in `seconds`, evenly paced.
eng::AnimationClip walkClip(const std::string& name, const std::vector<glm::vec3>& points, float seconds) {
    eng::AnimationClip clip(name, eng::WrapMode::ClampForever);
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
    float t = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) t += seconds * glm::distance(points[i - 1], points[i]) / total;
        const glm::vec3 d = points[std::min(i + 1, points.size() - 1)] - points[i == points.size() - 1 ? i - 1 : i];
        clip.positionKey("", t, points[i]);
        clip.rotationKey("", t, glm::vec3(0.0f, glm::degrees(std::atan2(-d.x, -d.z)), 0.0f));
    }
    return clip;
}

// The working monster's hammering: the right arm swings up and down, the body nods with it.
eng::AnimationClip hammerClip() {
    eng::AnimationClip clip("Hammer", eng::WrapMode::Loop);
    const float beat = 0.5f;
    for (int i = 0; i <= 2; ++i) {
        const float t = beat * i;
        const bool up = i % 2 == 1;
        clip.rotationKey("Root/Body/RightArm", t, glm::vec3(up ? 150.0f : 40.0f, 0.0f, 12.0f));
        clip.rotationKey("Root/Body", t, glm::vec3(up ? 4.0f : -12.0f, 0.0f, 0.0f));
    }
    return clip;
}

// A mallet in the working monster's right glove.
void mallet(eng::Scene& s, eng::GameObject& monster) {
    eng::GameObject* hand = monster.find("Root/Body/RightArm/RightHand");
    if (!hand) return;
    std::vector<eng::MeshPart> parts;
    parts.push_back(
        {MeshBuilder::cylinder(0.04f, 0.7f, 8), house::place({0, 0, -0.3f}, {90, 0, 0}), {0.55f, 0.35f, 0.2f, 1}});
    parts.push_back(
        {MeshBuilder::roundedBox({0.34f, 0.2f, 0.2f}, 0.04f), house::place({0, 0, -0.65f}), {0.35f, 0.35f, 0.38f, 1}});
    house::mergedObject(s, *hand, "Mallet", parts, eng::Material::color(glm::vec4(1.0f)));
}

// What the monster hammers at: a crate of sausage-making parts.
void workbench(eng::Scene& s, eng::GameObject& parent) {
    std::vector<eng::MeshPart> parts;
    parts.push_back({MeshBuilder::box({1.2f, 0.8f, 0.8f}), house::place({0, 0.4f, 0}), {0.6f, 0.42f, 0.22f, 1}});
    parts.push_back(
        {MeshBuilder::capsule(0.12f, 0.7f, 10, 4), house::place({0.1f, 0.9f, 0}, {0, 0, 90}), {0.8f, 0.36f, 0.2f, 1}});
    auto& bench = house::mergedObject(s, parent, "Workbench", parts, eng::Material::color(glm::vec4(1.0f)));
    bench.transform().setPosition(kMonsterWorks + glm::vec3(0.0f, 0.0f, -1.3f));
}

}  // namespace
}  // namespace characters

namespace gameplay {

void buildStoryIntro(eng::Scene& s) {
    using namespace characters;
    auto& root = s.create(kIntroRoot);
    auto& h = root.addComponent<SatrtVideoHandler>();

    // The double front door, closed at rest; the intro swings it into the hall.
    auto& door = s.create(kFrontDoubleDoor);
    const house::PlanDoor& front = *house::houseData().house.door(house::kFrontDoorName);
    door.transform().setPosition(front.doorway.center);
    h.LeftDoor = &leaf(s, door, front, "LeftDoor", 1.0f);
    h.RightDoor = &leaf(s, door, front, "RightDoor", -1.0f);
    h.LeftDoorOpenPositions = {0.0f, front.openYaw, 0.0f};
    h.RightDoorOpenPositions = {0.0f, -front.openYaw, 0.0f};
    // After the intro it is a house door like the others: walking up to it from either side
    // swings both leaves open.
    auto& trigger = s.create("DoorTrigger", &door);
    trigger.transform().setLocalPosition({0.0f, 1.1f, 0.0f});
    auto& volume = trigger.addComponent<eng::BoxCollider>();
    volume.size = {front.doorway.width + 0.6f, 2.2f, 5.0f};
    volume.isTrigger = true;
    for (auto [leafRef, open] :
         {std::pair{h.LeftDoor, h.LeftDoorOpenPositions}, std::pair{h.RightDoor, h.RightDoorOpenPositions}}) {
        auto& opener = trigger.addComponent<OpenDoor>();
        opener.Door = leafRef;
        opener.DoorOpenPositions = open;
    }

    // Stage 1: the girl waits on the path; the monster hammers at its crate.
    h.IdleGirl = &staged(girl(s, &root, "IdleGirl", singleMotion("Idle", eng::Motion::Idle)), kGirlWaits, 20.0f);
    auto& working = staged(sausageMonster(s, &root, "WorkingSausage"), kMonsterWorks, 0.0f);
    working.getComponent<eng::Animator>()->setEnabled(false);  // the hammering clip poses it
    auto& hammer = working.addComponent<eng::LegacyAnimation>();
    hammer.addClip(hammerClip());
    hammer.playAutomatically = true;
    mallet(s, working);
    h.WorkingSausage = &working;
    workbench(s, root);
    h.firstIdleCam = &shot(s, root, "firstIdleCam", {7.5f, 2.6f, 19.0f}, {-1.2f, 1.0f, 8.6f});
    // Birds cross the sky behind the house while the first shot lasts.
    for (int i = 0; i < 3; ++i) {
        auto& b = bird(s, &h.firstIdleCam->gameObject(), "Bird" + std::to_string(i));
        b.transform().setPosition({70.0f + 4.0f * i, 6.5f + 0.8f * (i % 2), -2.0f - 1.5f * i});
        b.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // heading west
        b.transform().setLocalScale(glm::vec3(1.6f));
        b.addComponent<fly>();
    }

    // Stage 2: through the opening door into the hall, the monster close behind.
    auto& walkingGirl =
        staged(girl(s, &root, "WalkingGirl", singleMotion("Walk", eng::Motion::Walk)), kGirlWaits, 0.0f);
    auto& girlWalk = walkingGirl.addComponent<eng::LegacyAnimation>();
    girlWalk.addClip(walkClip("WalkIn", {{0.7f, 0.0f, 3.4f}, {0.0f, 0.0f, 1.2f}, {0.0f, 0.0f, -2.6f}}, 3.0f));
    girlWalk.playAutomatically = true;
    h.WalkingGirl = &walkingGirl;
    auto& walkingSausage = staged(sausageMonster(s, &root, "WalkingSausage"), kMonsterWorks, 0.0f);
    auto& follow = walkingSausage.addComponent<eng::LegacyAnimation>();
    follow.addClip(walkClip("Follow", {{-2.4f, 0.0f, 6.4f}, {-0.4f, 0.0f, 2.8f}, {0.0f, 0.0f, 1.0f}}, 3.0f));
    follow.setEnabled(false);  // the intro enables it and plays its clip when the walk begins
    h.WalkingSausage = &walkingSausage;
    h.SecondWalkingCam = &shot(s, root, "SecondWalkingCam", {1.9f, 2.0f, -9.5f}, {0.0f, 1.1f, 2.5f});

    // Stages 3 and 4: caught in the hall, then the magic and the hot dog.
    auto& caught = girl(s, &root, "CaughtGirl", singleMotion("Caught", eng::Motion::Idle));
    for (const char* arm : {"Root/Body/LeftArm", "Root/Body/RightArm"}) {
        eng::GameObject* a = caught.find(arm);
        a->transform().setLocalEulerAngles({0.0f, 0.0f, a->name() == "LeftArm" ? -150.0f : 150.0f});
    }
    h.CaughtGirl = &staged(caught, kGirlCaught, 180.0f);
    auto& catching = staged(sausageMonster(s, &root, "SausageCatching"), kMonsterCatches, 0.0f);
    h.SausageCatching = &catching;
    h.anim = catching.getComponent<eng::Animator>();
    auto& magic = magicEffect(s, &root, "MagicParticle");
    magic.transform().setPosition(kGirlCaught);
    h.MagicParticle = &magic;
    h.HotDog = &staged(hotDog(s, &root, "HotDog", 1.3f), kGirlCaught, 90.0f);
    h.ThirdCatchingCam = &shot(s, root, "ThirdCatchingCam", {2.6f, 2.1f, -7.2f}, {0.0f, 1.0f, -2.6f});

    // Skip, at the top right: clear of the adverts' corners and of everything the intro shows.
    auto& ui = menu_style::canvas(s, kIntroCanvas, 40);
    level::hudButton(s, ui, "SkipBtn", "SKIP", h, "Skip", {1.0f, 1.0f}, {250.0f, 110.0f}, {-50.0f, -50.0f});
    ui.setActive(false);
    h.SkipButton = &ui;
}

}  // namespace gameplay
