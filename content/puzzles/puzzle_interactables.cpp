// The things a level asks the player to use: the radio and the lever of the fuse box, each on the
// piece of furniture the furniture table says carries it (the living room's sideboard and the
// study's fuse box case as shipped). Each is tagged "Pickable", solid so the sight ray finds it, and
// plays its clip when used. Both sleep until their level wakes them, so using one wins only the
// level that asks for it.
#include <cassert>
#include <vector>

#include "content/house/furniture_layout.h"
#include "content/house/house_kit.h"
#include "content/puzzles/puzzle_parts.h"
#include "engine/anim/legacy_animation.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builder.h"
#include "game/puzzles/interactables.h"

namespace puzzles {
namespace {

using eng::MeshBuilder;
using house::place;

eng::Material plain(glm::vec4 c) { return eng::Material::color(c); }

// The thing stands where the piece of furniture carrying it puts it, turned as the piece is; its
// solid box is given in the piece's frame too.
eng::GameObject& usable(eng::Scene& s, eng::GameObject& root, const char* name, house::UsableKind kind) {
    const house::FurnitureTable* table = house::FurnitureLayout::of(s);
    const house::FurniturePiece* piece = table ? table->carrying(kind) : nullptr;
    assert(piece && "every usable thing stands on a piece of furniture");
    const house::CarriedUsable& carried = *piece->usable;
    auto& go = s.create(name, &root);
    go.setTag("Pickable");
    go.transform().setPosition(piece->toWorld(carried.at));
    go.transform().setEulerAngles({0.0f, static_cast<float>(piece->yaw), 0.0f});
    auto& solid = go.addComponent<eng::BoxCollider>();
    solid.center = glm::vec3(carried.trigger.centre - carried.at);
    solid.size = glm::vec3(carried.trigger.size);
    return go;
}

void use(eng::GameObject& go, eng::AnimationClip clip) {
    auto& anim = go.addComponent<eng::LegacyAnimation>();
    auto& it = go.addComponent<Interactables>();
    it.AnimationName = clip.name();
    anim.addClip(std::move(clip));
    it.anim = &anim;
    go.setActive(false);
}

// An old wooden radio, its front to local +Z: the antenna folds up and the dial lights when it is
// switched on.
void radio(eng::Scene& s, eng::GameObject& root) {
    auto& go = usable(s, root, "Radio", house::UsableKind::Radio);
    const glm::vec4 wood{0.55f, 0.32f, 0.16f, 1}, cloth{0.86f, 0.76f, 0.56f, 1}, brass{0.85f, 0.68f, 0.3f, 1};
    std::vector<eng::MeshPart> body{
        {MeshBuilder::roundedBox({0.6f, 0.38f, 0.26f}, 0.06f), place({0, 0.19f, 0}), wood},
        {MeshBuilder::box({0.3f, 0.26f, 0.01f}), place({-0.1f, 0.19f, 0.131f}), cloth},
        {MeshBuilder::box({0.16f, 0.08f, 0.012f}), place({0.18f, 0.26f, 0.131f}), {0.95f, 0.92f, 0.8f, 1}},
    };
    for (int i = 0; i < 4; ++i)
        body.push_back({MeshBuilder::box({0.28f, 0.012f, 0.012f}), place({-0.1f, 0.1f + i * 0.06f, 0.137f}), wood});
    house::mergedObject(s, go, "Body", body, plain(glm::vec4(1.0f)));
    house::meshObject(s, go, "Knob", MeshBuilder::cylinder(0.035f, 0.03f, 12), plain(brass), {0.18f, 0.12f, 0.14f},
                      {90.0f, 0.0f, 0.0f});
    // The dial's lamp, grown from nothing when the radio comes on.
    eng::Material glow = plain({1.0f, 0.6f, 0.2f, 1.0f});
    glow.emission = {0.9f, 0.45f, 0.1f};
    house::meshObject(s, go, "DialLight", MeshBuilder::sphere(0.03f, 10, 8), glow, {0.18f, 0.26f, 0.14f})
        .transform()
        .setLocalScale(glm::vec3(0.01f));
    house::meshObject(s, go, "Antenna", house::pivoted(MeshBuilder::cylinder(0.008f, 0.5f, 6), {0.0f, 0.25f, 0.0f}),
                      plain({0.8f, 0.82f, 0.85f, 1}), {0.22f, 0.38f, -0.05f}, {0.0f, 0.0f, -85.0f});
    eng::AnimationClip on("SwitchOn");
    on.rotationKey("Antenna", 0.0f, {0.0f, 0.0f, -85.0f}).rotationKey("Antenna", 0.8f, {0.0f, 0.0f, -20.0f});
    on.rotationKey("Knob", 0.0f, {90.0f, 0.0f, 0.0f}).rotationKey("Knob", 0.8f, {90.0f, 270.0f, 0.0f});
    on.scaleKey("DialLight", 0.0f, glm::vec3(0.01f)).scaleKey("DialLight", 0.5f, glm::vec3(1.6f));
    on.scaleKey("Body", 0.0f, glm::vec3(1.0f))
        .scaleKey("Body", 0.15f, {1.04f, 0.95f, 1.04f})
        .scaleKey("Body", 0.3f, glm::vec3(1.0f));
    use(go, std::move(on));
}

// The fuse box's lever on the study's east wall, in front of its case: pulled, it swings down and
// the box's lamp lights.
void fuseBox(eng::Scene& s, eng::GameObject& root) {
    auto& go = usable(s, root, "FuseBox", house::UsableKind::FuseBox);
    const glm::vec4 red{0.85f, 0.15f, 0.12f, 1}, steel{0.72f, 0.74f, 0.78f, 1};
    auto& lever = s.create("Lever", &go);
    lever.transform().setLocalPosition({0.18f, -0.05f, 0.02f});
    lever.transform().setLocalEulerAngles({40.0f, 0.0f, 0.0f});
    std::vector<eng::MeshPart> handle{
        {MeshBuilder::box({0.04f, 0.04f, 0.26f}), place({0, 0, 0.13f}), steel},
        {MeshBuilder::capsule(0.035f, 0.18f, 10, 4), place({0, 0, 0.27f}, {0, 0, 90}), red},
    };
    house::mergedObject(s, lever, "Handle", handle, plain(glm::vec4(1.0f)));
    house::meshObject(s, go, "Pivot", MeshBuilder::cylinder(0.05f, 0.08f, 12), plain(steel), {0.18f, -0.05f, 0.02f},
                      {0.0f, 0.0f, 90.0f});
    eng::Material glow = plain({0.3f, 1.0f, 0.4f, 1.0f});
    glow.emission = {0.2f, 0.9f, 0.3f};
    auto& bulb = house::meshObject(s, go, "Lamp", MeshBuilder::sphere(0.05f, 10, 8), glow, {-0.15f, 0.28f, 0.05f});
    bulb.transform().setLocalScale(glm::vec3(0.01f));
    eng::AnimationClip pull("PullLever");
    pull.rotationKey("Lever", 0.0f, {40.0f, 0.0f, 0.0f})
        .rotationKey("Lever", 0.35f, {-55.0f, 0.0f, 0.0f})
        .rotationKey("Lever", 0.5f, {-45.0f, 0.0f, 0.0f});
    pull.scaleKey("Lamp", 0.0f, glm::vec3(0.01f))
        .scaleKey("Lamp", 0.35f, glm::vec3(0.01f))
        .scaleKey("Lamp", 0.5f, glm::vec3(1.0f));
    use(go, std::move(pull));
}

}  // namespace

void buildInteractables(eng::Scene& s) {
    auto& root = s.create("Interactables");
    radio(s, root);
    fuseBox(s, root);
}

}  // namespace puzzles
