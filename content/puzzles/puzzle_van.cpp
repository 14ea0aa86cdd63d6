// The sausage van in the front yard, where the five friends are held: its keypad lock at the rear
// doors, the hot-dog captive that the open doors show, the sparkles of a rescue, the rescue
// camera, the five friends who appear beside the van as they are freed, and the padlocked side
// door. Also the monsters' vans the gun levels shoot: tagged "Van", asleep until their level wakes
// them, so no other level can be won by shooting them.
#include <string>
#include <vector>

#include "content/characters/character_models.h"
#include "content/house/house_data.h"
#include "content/house/house_kit.h"
#include "content/puzzles/puzzle_parts.h"
#include "engine/anim/legacy_animation.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/particle_system.h"
#include "game/puzzles/lock_system.h"

namespace puzzles {
namespace {

using eng::MeshBuilder;
using house::place;

constexpr float kRear = -2.63f;  // the van's rear face, local x (the cab is at +X)
constexpr float kHalfWidth = 1.05f;

eng::Material plain(glm::vec4 c) { return eng::Material::color(c); }
eng::Material glowing(glm::vec4 c, glm::vec3 emission) {
    eng::Material m = eng::Material::color(c);
    m.emission = emission;
    return m;
}

// The keypad beside the rear doors: a dark box with a lit screen and a grid of keys.
void keypad(eng::Scene& s, eng::GameObject& van) {
    std::vector<eng::MeshPart> parts{
        {MeshBuilder::roundedBox({0.08f, 0.42f, 0.3f}, 0.02f), place({0, 0, 0}), {0.16f, 0.17f, 0.2f, 1}},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            parts.push_back({MeshBuilder::box({0.02f, 0.05f, 0.06f}),
                             place({-0.045f, 0.08f - r * 0.065f, -0.08f + c * 0.08f}),
                             {0.85f, 0.85f, 0.88f, 1}});
    house::mergedObject(s, van, "KeypadBox", parts, plain(glm::vec4(1.0f)))
        .transform()
        .setLocalPosition({kRear - 0.02f, 1.15f, -kHalfWidth - 0.22f});
    house::meshObject(s, van, "KeypadScreen", MeshBuilder::box({0.02f, 0.07f, 0.22f}),
                      glowing({0.3f, 0.9f, 0.5f, 1}, {0.2f, 0.8f, 0.35f}), {kRear - 0.065f, 1.3f, -kHalfWidth - 0.22f});
}

// The captive: a hot dog as tall as a child with worried eyes, standing in the open rear doorway.
// Its body rocks and bobs on a loop; the volume round it is where the rescue button is offered.
eng::GameObject& captive(eng::Scene& s, eng::GameObject& van) {
    auto& holder = s.create("HotDog", &van);
    holder.transform().setLocalPosition({kRear - 0.5f, 0.0f, 0.0f});
    auto& body = s.create("Body", &holder);
    // Stood on end: the bun's length up, its sausage side towards the rear (-X), where the player is.
    auto& dog = characters::hotDog(s, &body, "Bun", 1.6f);
    dog.transform().setLocalPosition({0.3f, 0.86f, 0.0f});
    dog.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    std::vector<eng::MeshPart> face;
    for (float z : {-0.075f, 0.075f}) {
        face.push_back({MeshBuilder::sphere(0.06f, 10, 8), place({-0.24f, 1.36f, z}), {1, 1, 1, 1}});
        face.push_back({MeshBuilder::sphere(0.03f, 8, 6), place({-0.29f, 1.35f, z}), {0.05f, 0.04f, 0.04f, 1}});
        face.push_back({MeshBuilder::box({0.02f, 0.02f, 0.07f}),
                        place({-0.25f, 1.45f, z}, {z > 0 ? -20.0f : 20.0f, 0, 0}),
                        {0.2f, 0.08f, 0.05f, 1}});
    }
    face.push_back({MeshBuilder::sphere(0.04f, 10, 6),
                    place({-0.25f, 1.2f, 0.0f}, {0, 0, 0}, {0.6f, 1.0f, 1.4f}),
                    {0.35f, 0.05f, 0.05f, 1}});
    house::mergedObject(s, body, "Face", face, plain(glm::vec4(1.0f)));

    auto& anim = holder.addComponent<eng::LegacyAnimation>();
    eng::AnimationClip wobble("Wobble", eng::WrapMode::Loop);
    wobble.positionKey("Body", 0.0f, glm::vec3(0.0f))
        .positionKey("Body", 0.3f, {0.0f, 0.1f, 0.0f})
        .positionKey("Body", 0.6f, glm::vec3(0.0f));
    wobble.rotationKey("Body", 0.0f, {0.0f, 0.0f, 0.0f})
        .rotationKey("Body", 0.3f, {7.0f, 0.0f, 0.0f})
        .rotationKey("Body", 0.9f, {-7.0f, 0.0f, 0.0f})
        .rotationKey("Body", 1.2f, {0.0f, 0.0f, 0.0f});
    anim.addClip(wobble);
    anim.setEnabled(false);
    // Behind the van, where the player stands at the keypad and a little beyond.
    auto& zone = holder.addComponent<eng::BoxCollider>();
    zone.isTrigger = true;
    zone.center = {-1.6f, 1.0f, 0.0f};
    zone.size = {3.8f, 2.0f, 4.0f};
    holder.addComponent<ConversionOfFriend>();
    holder.setActive(false);
    return holder;
}

eng::ParticleSystem& revolving(eng::Scene& s, eng::GameObject& van) {
    auto& go = s.create("ParticleRevolver", &van);
    go.transform().setLocalPosition({kRear - 0.5f, 0.8f, 0.0f});
    auto& p = go.addComponent<eng::ParticleSystem>();
    p.looping = true;
    p.duration = 2.0f;
    p.burstCount = 16;
    p.rateOverTime = 45.0f;
    p.startLifetime = 1.4f;
    p.startSpeed = 0.6f;
    p.spreadAngle = 180.0f;
    p.gravity = -0.3f;
    p.startSize = 0.18f;
    p.endSize = 0.04f;
    p.startColor = {1.0f, 0.55f, 0.85f, 1.0f};
    p.endColor = {1.0f, 0.95f, 0.4f, 0.0f};
    p.seed = 7;
    go.setActive(false);
    return p;
}

eng::ParticleSystem& rescueSparkles(eng::Scene& s, eng::GameObject& van) {
    auto& go = s.create("ParticleOnFree", &van);
    go.transform().setLocalPosition({kRear - 0.9f, 1.0f, 0.0f});
    auto& p = go.addComponent<eng::ParticleSystem>();
    p.duration = 1.5f;
    p.burstCount = 90;
    p.rateOverTime = 40.0f;
    p.startLifetime = 1.3f;
    p.startSpeed = 3.2f;
    p.spreadAngle = 170.0f;
    p.gravity = 1.5f;
    p.startSize = 0.2f;
    p.endSize = 0.05f;
    p.startColor = {1.0f, 0.95f, 0.55f, 1.0f};
    p.endColor = {0.6f, 0.85f, 1.0f, 0.0f};
    p.playOnAwake = false;
    p.seed = 11;
    go.setActive(false);
    return p;
}

// A friend: a small round-headed person in a shirt of their own, cheering once free.
eng::GameObject& friendFigure(eng::Scene& s, eng::GameObject& parent, int i, glm::vec3 at) {
    const glm::vec4 shirts[] = {{0.20f, 0.55f, 0.90f, 1},
                                {0.95f, 0.40f, 0.25f, 1},
                                {0.30f, 0.75f, 0.35f, 1},
                                {0.70f, 0.35f, 0.85f, 1},
                                {0.98f, 0.78f, 0.20f, 1}};
    const glm::vec4 skins[] = {{0.96f, 0.80f, 0.66f, 1},
                               {0.72f, 0.52f, 0.36f, 1},
                               {0.88f, 0.68f, 0.52f, 1},
                               {0.55f, 0.38f, 0.26f, 1},
                               {0.98f, 0.86f, 0.74f, 1}};
    const glm::vec4 hair[] = {{0.25f, 0.16f, 0.08f, 1},
                              {0.08f, 0.06f, 0.05f, 1},
                              {0.85f, 0.62f, 0.25f, 1},
                              {0.10f, 0.08f, 0.08f, 1},
                              {0.55f, 0.25f, 0.12f, 1}};
    const glm::vec4 jeans{0.20f, 0.26f, 0.45f, 1}, shoe{0.12f, 0.1f, 0.1f, 1}, white{1, 1, 1, 1},
        black{0.05f, 0.05f, 0.05f, 1};
    auto& go = s.create("Friends" + std::to_string(i), &parent);
    go.transform().setLocalPosition(at);
    go.transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});  // facing the van's rear, where the player is
    auto& body = s.create("Body", &go);
    std::vector<eng::MeshPart> parts;
    for (float x : {-0.11f, 0.11f}) {
        parts.push_back({MeshBuilder::capsule(0.08f, 0.85f, 10, 4), place({x, 0.45f, 0}), jeans});
        parts.push_back({MeshBuilder::roundedBox({0.14f, 0.09f, 0.26f}, 0.04f), place({x, 0.05f, 0.05f}), shoe});
    }
    parts.push_back({MeshBuilder::capsule(0.22f, 0.78f, 14, 6), place({0, 1.12f, 0}), shirts[i]});
    parts.push_back({MeshBuilder::sphere(0.2f, 14, 10), place({0, 1.68f, 0}), skins[i]});
    parts.push_back(
        {MeshBuilder::sphere(0.21f, 14, 10), place({0, 1.75f, -0.03f}, {0, 0, 0}, {1.0f, 0.7f, 1.0f}), hair[i]});
    for (float x : {-0.07f, 0.07f}) {
        parts.push_back({MeshBuilder::sphere(0.04f, 8, 6), place({x, 1.7f, 0.18f}), white});
        parts.push_back({MeshBuilder::sphere(0.022f, 8, 6), place({x, 1.7f, 0.21f}), black});
    }
    parts.push_back({MeshBuilder::box({0.1f, 0.025f, 0.02f}), place({0, 1.6f, 0.19f}), {0.75f, 0.2f, 0.2f, 1}});
    house::mergedObject(s, body, "Figure", parts, plain(glm::vec4(1.0f)));
    for (float side : {-1.0f, 1.0f}) {
        auto& arm = house::meshObject(s, body, side < 0 ? "LeftArm" : "RightArm",
                                      house::pivoted(MeshBuilder::capsule(0.065f, 0.6f, 8, 4), {0, -0.25f, 0}),
                                      plain(shirts[i]), {side * 0.27f, 1.38f, 0});
        arm.transform().setLocalEulerAngles({0.0f, 0.0f, side * 150.0f});  // arms up
    }
    // Jumping for joy, on a loop, from the moment the friend appears.
    auto& anim = go.addComponent<eng::LegacyAnimation>();
    eng::AnimationClip cheer("Cheer", eng::WrapMode::Loop);
    const float phase = 0.08f * i;
    cheer.positionKey("Body", 0.0f, glm::vec3(0.0f))
        .positionKey("Body", 0.25f + phase, {0.0f, 0.3f, 0.0f})
        .positionKey("Body", 0.5f + 2 * phase, glm::vec3(0.0f))
        .positionKey("Body", 0.8f + 2 * phase, glm::vec3(0.0f));
    anim.addClip(cheer);
    anim.playAutomatically = true;
    go.setActive(false);
    return go;
}

// The padlocked sliding door on the van's yard side, with a chain across it.
eng::GameObject& lockedSideDoor(eng::Scene& s, eng::GameObject& van) {
    const glm::vec4 panel{0.90f, 0.86f, 0.76f, 1}, chain{0.35f, 0.36f, 0.38f, 1}, brass{0.95f, 0.74f, 0.20f, 1};
    std::vector<eng::MeshPart> parts{
        {MeshBuilder::box({1.3f, 1.7f, 0.05f}), place({0, 0, 0}), panel},
        {MeshBuilder::box({1.36f, 0.06f, 0.06f}), place({0, 0.86f, 0}), chain},
        {MeshBuilder::box({1.36f, 0.06f, 0.06f}), place({0, -0.86f, 0}), chain},
        {MeshBuilder::box({0.05f, 0.2f, 0.06f}), place({-0.55f, 0.0f, 0.04f}), chain},
    };
    for (int k = 0; k < 9; ++k)
        parts.push_back({MeshBuilder::box({0.14f, 0.05f, 0.04f}),
                         place({-0.56f + k * 0.14f, -0.05f + 0.12f * (k % 2), 0.06f}, {0, 0, k % 2 ? -25.0f : 25.0f}),
                         chain});
    parts.push_back({MeshBuilder::roundedBox({0.2f, 0.18f, 0.07f}, 0.03f), place({0.1f, -0.16f, 0.09f}), brass});
    parts.push_back({MeshBuilder::box({0.12f, 0.1f, 0.03f}), place({0.1f, -0.02f, 0.09f}), chain});
    auto& go = house::mergedObject(s, van, "VanLockedDoor", parts, plain(glm::vec4(1.0f)));
    go.transform().setLocalPosition({-0.9f, 1.45f, kHalfWidth + 0.03f});
    return go;
}

void sausageVan(eng::Scene& s) {
    auto& van = s.create("SausageVan");
    const house::YardVan& stands = house::houseData().yard.van("SausageVan");
    van.transform().setPosition(stands.position);
    van.transform().setEulerAngles({0.0f, stands.yaw, 0.0f});
    house::buildVan(s, van, house::VanLook{});
    keypad(s, van);
    lockedSideDoor(s, van);

    auto& lock = van.addComponent<LockSystem>();
    lock.LeftDoor = van.find("LeftDoor");
    lock.RightDoor = van.find("RightDoor");
    lock.LeftDoorOpenPositions = {0.0f, -110.0f, 0.0f};
    lock.RightDoorOpenPositions = {0.0f, 110.0f, 0.0f};
    lock.HotDog = &captive(s, van);
    lock.ParticleRevolver = &revolving(s, van);
    lock.ParticleOnFree = &rescueSparkles(s, van);
    // The friends line up along the yard side of the rear, each a step further out.
    for (int i = 0; i < 5; ++i)
        lock.Friends.push_back(
            &friendFigure(s, van, i, {kRear - 1.0f - 0.35f * i, 0.0f, kHalfWidth + 0.9f + 0.85f * i}));
    auto& cam = s.create("OnPlayerFreeCam", &van);
    cam.transform().setLocalPosition({kRear - 7.5f, 2.3f, 1.2f});
    cam.transform().lookAt(van.transform().transformPoint({kRear - 1.6f, 1.0f, 2.2f}));
    auto& camera = cam.addComponent<eng::Camera>();
    camera.fieldOfView = 55.0f;
    camera.depth = 5.0f;  // over the player's view while the rescue shot lasts
    lock.OnPlayerFreeCam = &camera;
    cam.setActive(false);

    // Where the player stands to use the keypad: behind the rear doors.
    auto& zone = van.addComponent<eng::BoxCollider>();
    zone.isTrigger = true;
    zone.center = {kRear - 1.5f, 1.0f, 0.0f};
    zone.size = {3.0f, 2.0f, 3.4f};
}

eng::GameObject& targetVan(eng::Scene& s, eng::GameObject& root, const std::string& name, const house::VanLook& look) {
    const house::YardVan& stands = house::houseData().yard.van(name);
    auto& van = s.create(name, &root);
    van.setTag("Van");
    van.transform().setPosition(stands.position);
    van.transform().setEulerAngles({0.0f, stands.yaw, 0.0f});
    house::buildVan(s, van, look);
    van.setActive(false);
    return van;
}

}  // namespace

void buildVans(eng::Scene& s) {
    sausageVan(s);
    auto& targets = s.create("TargetVans");
    house::VanLook supply;
    supply.paint = {0.26f, 0.36f, 0.22f, 1.0f};
    supply.stripe = {0.80f, 0.18f, 0.12f, 1.0f};
    supply.accent = {0.15f, 0.15f, 0.15f, 1.0f};
    targetVan(s, targets, "SupplyVan", supply);
    house::VanLook truck;
    truck.paint = {0.52f, 0.24f, 0.58f, 1.0f};
    truck.stripe = {0.98f, 0.80f, 0.15f, 1.0f};
    truck.accent = {0.95f, 0.95f, 0.92f, 1.0f};
    targetVan(s, targets, "FoodTruck", truck);
}

}  // namespace puzzles
