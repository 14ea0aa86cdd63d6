// The search spots on the furniture: each piece gets the volume the player walks into, its spot's
// behaviour, and the code paper it hides — a slip of notepaper with the code written large, which
// rises out of the furniture and turns to the room when the spot is opened. The papers carry the
// lock's codes, numbered in the codes' order; the second drawer's slip says how they are used.
#include <cassert>
#include <string>

#include "content/house/furniture_layout.h"
#include "content/house/house_kit.h"
#include "content/puzzles/puzzle_paper_art.h"
#include "content/puzzles/puzzle_parts.h"
#include "engine/anim/legacy_animation.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/puzzles/lock_system.h"
#include "game/puzzles/rescue_guide.h"
#include "game/puzzles/search_spots.h"

namespace puzzles {
namespace {

using eng::MeshBuilder;

constexpr glm::vec2 kSlipSize{0.56f, 0.35f};  // metres: big enough to read from where the player stands
constexpr float kRevealSeconds = 0.6f;

using house::SpotKind;

// The furniture builder runs first in the same recipe, so every piece is there, and its table
// (checked on reading) names one piece for every spot.
const house::FurniturePiece& carrier(eng::Scene& s, SpotKind k) {
    const house::FurnitureTable* table = house::FurnitureLayout::of(s);
    const house::FurniturePiece* p = table ? table->carrying(k) : nullptr;
    assert(p && "every search spot stands on a piece of furniture");
    return *p;
}

eng::GameObject& piece(eng::Scene& s, SpotKind k) {
    eng::GameObject* go = s.findPath("Furniture/" + carrier(s, k).name);
    assert(go && "the search spots stand on the furniture");
    return *go;
}

// The volume the player walks into, as the table gives it in the piece's frame.
void volume(eng::Scene& s, eng::GameObject& go, SpotKind k) {
    const house::TriggerBox& box = carrier(s, k).spot->trigger;
    auto& c = go.addComponent<eng::BoxCollider>();
    c.isTrigger = true;
    c.center = glm::vec3(box.centre);
    c.size = glm::vec3(box.size);
}

eng::TextureId codeArt(int step) {
    return paperTexture(
        {{"CODE " + std::to_string(step + 1), 46, kRedInk, true}, {LockSystem::kCodes[step], 156, kInk, true}});
}

// A slip lying hidden at `hidden` (flat, small) in its parent's frame; its "Reveal" clip lifts it to
// `shown`, standing up and tilted back by `tilt` degrees towards the eye, facing the parent's +Z.
eng::GameObject& slip(eng::Scene& s, eng::GameObject& parent, const std::string& name, eng::TextureId art,
                      glm::vec3 hidden, glm::vec3 shown, float tilt) {
    auto& go = s.create(name, &parent);
    go.transform().setLocalPosition(hidden);
    go.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    go.transform().setLocalScale(glm::vec3(0.25f));
    house::meshObject(s, go, "Slip", MeshBuilder::box({kSlipSize.x + 0.02f, kSlipSize.y + 0.02f, 0.006f}),
                      eng::Material::color({0.96f, 0.94f, 0.86f, 1.0f}), glm::vec3(0.0f));
    auto& print = s.create("Print", &go);
    print.transform().setLocalPosition({0.0f, 0.0f, 0.0045f});
    auto& sprite = print.addComponent<eng::SpriteRenderer>();
    sprite.sprite = art;
    sprite.size = kSlipSize;

    auto& anim = go.addComponent<eng::LegacyAnimation>();
    eng::AnimationClip reveal("Reveal");
    const glm::vec3 over = shown + glm::vec3(0.0f, 0.08f, 0.0f);
    reveal.positionKey("", 0.0f, hidden)
        .positionKey("", kRevealSeconds * 0.6f, over)
        .positionKey("", kRevealSeconds, shown);
    reveal.rotationKey("", 0.0f, {-90.0f, 0.0f, 0.0f})
        .rotationKey("", kRevealSeconds * 0.6f, {-tilt + 8.0f, 0.0f, 0.0f})
        .rotationKey("", kRevealSeconds, {-tilt, 0.0f, 0.0f});
    reveal.scaleKey("", 0.0f, glm::vec3(0.25f)).scaleKey("", kRevealSeconds, glm::vec3(1.0f));
    anim.addClip(reveal);
    anim.setEnabled(false);
    go.setActive(false);
    return go;
}

void pillowSpot(eng::Scene& s) {
    // The bed's head is at its local -Z against the wall; the room is at its +Z.
    auto& bed = piece(s, SpotKind::Pillow);
    auto& spot = bed.addComponent<RemovePillow>();
    eng::GameObject& pillow = *bed.find("Pillow");
    auto& lift = pillow.addComponent<eng::LegacyAnimation>();
    eng::AnimationClip aside("Lift");
    const glm::vec3 rest = pillow.transform().localPosition();
    aside.positionKey("", 0.0f, rest)
        .positionKey("", 0.3f, rest + glm::vec3(0.3f, 0.35f, 0.1f))
        .positionKey("", 0.7f, rest + glm::vec3(0.72f, 0.08f, 0.25f));
    aside.rotationKey("", 0.0f, glm::vec3(0.0f)).rotationKey("", 0.7f, {0.0f, 35.0f, -18.0f});
    lift.addClip(aside);
    lift.setEnabled(false);
    spot.pillow = &pillow;
    spot.pillowPaper = &slip(s, bed, "pillowPaper", codeArt(0), rest + glm::vec3(0.0f, -0.06f, 0.0f),
                             rest + glm::vec3(0.0f, 0.62f, 0.25f), 22.0f);
    volume(s, bed, SpotKind::Pillow);
}

// A chest's top drawer ("DrawerSlot/Drawal") hides its slip inside; it rises above the open drawer.
eng::GameObject& drawerSlip(eng::Scene& s, eng::GameObject& chest, eng::TextureId art) {
    eng::GameObject& drawer = *chest.find("DrawerSlot/Drawal");
    return slip(s, drawer, "PaperCode", art, {0.0f, -0.02f, 0.0f}, {0.0f, 0.52f, 0.22f}, 20.0f);
}

void drawerSpot(eng::Scene& s) {
    auto& chest = piece(s, SpotKind::Drawer);
    auto& spot = chest.addComponent<openDraw>();
    spot.Drawal = chest.find("DrawerSlot/Drawal");
    spot.PaperCode = &drawerSlip(s, chest, codeArt(1));
    volume(s, chest, SpotKind::Drawer);
}

void fridgeSpot(eng::Scene& s) {
    auto& fridge = piece(s, SpotKind::FridgeDoor);
    auto& spot = fridge.addComponent<openFidgeDoor>();
    spot.FridgeDoor = fridge.find("FridgeDoor");
    spot.DoorOpenPositions = {0.0f, 105.0f, 0.0f};
    spot.PaperCode = &slip(s, fridge, "PaperCode", codeArt(2), {0.0f, 1.0f, 0.0f}, {-0.1f, 1.32f, 0.55f}, 10.0f);
    volume(s, fridge, SpotKind::FridgeDoor);
}

void cupboardSpot(eng::Scene& s) {
    auto& cupboard = piece(s, SpotKind::CupboardDoor);
    auto& spot = cupboard.addComponent<OpenCupBoardDoor>();
    spot.CupBoardDoor = cupboard.find("CupBoardDoor");
    spot.OpenCupBoardDoorPositions = {0.0f, -105.0f, 0.0f};
    spot.PaperCode = &slip(s, cupboard, "PaperCode", codeArt(3), {0.0f, 1.0f, 0.0f}, {0.1f, 1.35f, 0.55f}, 10.0f);
    volume(s, cupboard, SpotKind::CupboardDoor);
}

void woodenBoxSpot(eng::Scene& s) {
    auto& crate = piece(s, SpotKind::WoodenBoxLids);
    auto& spot = crate.addComponent<OpenWoodenBOx>();
    spot.LeftDoor = crate.find("LeftDoor");
    spot.RightDoor = crate.find("RightDoor");
    spot.LeftDoorOpenPositions = {0.0f, 0.0f, 115.0f};
    spot.RightDoorOpenPositions = {0.0f, 0.0f, -115.0f};
    spot.PaperCode = &slip(s, crate, "PaperCode", codeArt(4), {0.0f, 0.3f, 0.0f}, {0.0f, 1.12f, 0.3f}, 30.0f);
    volume(s, crate, SpotKind::WoodenBoxLids);
}

void secondDrawerSpot(eng::Scene& s) {
    auto& chest = piece(s, SpotKind::SecondDrawer);
    auto& spot = chest.addComponent<openDraw2>();
    spot.Drawal = chest.find("DrawerSlot/Drawal");
    spot.PaperCode = &drawerSlip(s, chest,
                                 paperTexture({{"THE CODES", 44, kRedInk, true},
                                               {"any order you find them:", 40, kInk, true},
                                               {"one code, one friend", 40, kInk, true}}));
    volume(s, chest, SpotKind::SecondDrawer);
}

// Where the markers point before each paper is found: over the furniture, out of the player's way
// (a marker is gone for good once the player comes within a metre of its target).
void paperTargets(eng::Scene& s) {
    auto& root = s.create(kPaperTargets);
    auto at = [&](const char* name, SpotKind spot, float height) {
        auto& go = s.create(name, &root);
        go.transform().setPosition(piece(s, spot).transform().position() + glm::vec3(0.0f, height, 0.0f));
    };
    at("PillowPaper", SpotKind::Pillow, 1.9f);
    at("DrawlPaper", SpotKind::Drawer, 1.9f);
    at("FridgePaper", SpotKind::FridgeDoor, 2.4f);
    at("CupBoardPaper", SpotKind::CupboardDoor, 2.5f);
    at("WoodennBoxPaper", SpotKind::WoodenBoxLids, 1.9f);
    // Guidance to the papers and the van belongs to the rescue levels, whose table entries wake
    // this root when play begins.
    root.addComponent<RescueGuide>();
    root.setActive(false);
}

}  // namespace

void buildSearchSpots(eng::Scene& s) {
    piece(s, SpotKind::Pillow).parent()->addComponent<SearchChainReset>();
    pillowSpot(s);
    drawerSpot(s);
    fridgeSpot(s);
    cupboardSpot(s);
    woodenBoxSpot(s);
    secondDrawerSpot(s);
    paperTargets(s);
}

}  // namespace puzzles
