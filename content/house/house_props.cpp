// The furniture of the five rooms, the hall and the front yard, built from the furniture table
// (furniture_table.h): one builder a kind makes the art, the table says where each piece stands and
// what it carries. Each piece is an object named for what it is, with a solid collider that the
// navigation mesh treats as an obstacle. Its static parts go into the shared batches; the parts the
// search spots open (the pillow, the two top drawers, the fridge and cupboard doors, the wooden
// box's lids) are objects of their own, pivoted where they hinge or slide. The search spots'
// volumes, papers and behaviour are added to these pieces by the puzzle builder.
#include "content/house/house_props.h"

#include <string>

#include "content/data_file.h"
#include "content/house/furniture_checks.h"
#include "content/house/furniture_layout.h"
#include "content/house/furniture_table.h"
#include "content/house/house_kit.h"
#include "content/house/house_steps.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"

namespace house {
namespace {

using eng::MeshBuilder;
using eng::ProceduralTexture;

constexpr glm::vec4 kOak{0.86f, 0.64f, 0.42f, 1.0f};
constexpr glm::vec4 kWalnut{0.58f, 0.38f, 0.24f, 1.0f};
constexpr glm::vec4 kDark{0.16f, 0.15f, 0.15f, 1.0f};
constexpr glm::vec4 kSteel{0.70f, 0.73f, 0.76f, 1.0f};
constexpr glm::vec4 kWhite{0.93f, 0.94f, 0.95f, 1.0f};
constexpr glm::vec4 kCream{0.96f, 0.93f, 0.86f, 1.0f};

// One piece of furniture: its object, and the batch its static parts go to, placed in its frame.
// The front of every piece faces its local +Z.
class Piece {
public:
    Piece(eng::Scene& s, eng::GameObject& parent, MeshBatch& batch, const FurniturePiece& entry)
        : s_(s), batch_(batch), go_(s.create(entry.name, &parent)) {
        const glm::vec3 at = entry.floatPosition(), euler{0.0f, static_cast<float>(entry.yaw), 0.0f};
        go_.transform().setLocalPosition(at);
        go_.transform().setLocalEulerAngles(euler);
        frame_ = place(at, euler);
    }
    eng::Scene& scene() { return s_; }
    eng::GameObject& object() { return go_; }

    void box(ProceduralTexture t, glm::vec3 c, glm::vec3 size, glm::vec4 color, glm::vec3 euler = glm::vec3(0.0f)) {
        batch_.add(t, MeshBuilder::box(size), frame_ * place(c, euler), color);
    }
    void rounded(ProceduralTexture t, glm::vec3 c, glm::vec3 size, float r, glm::vec4 color,
                 glm::vec3 euler = glm::vec3(0.0f)) {
        batch_.add(t, MeshBuilder::roundedBox(size, r), frame_ * place(c, euler), color);
    }
    void mesh(ProceduralTexture t, std::shared_ptr<const eng::Mesh> m, glm::vec3 c, glm::vec4 color,
              glm::vec3 euler = glm::vec3(0.0f)) {
        batch_.add(t, std::move(m), frame_ * place(c, euler), color);
    }
    // Four square legs under a top of `w` × `d`, `h` tall.
    void legs(glm::vec3 c, float w, float d, float h, float thick, glm::vec4 color) {
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                box(ProceduralTexture::Wood, c + glm::vec3(sx * (w * 0.5f - thick), h * 0.5f, sz * (d * 0.5f - thick)),
                    {thick, h, thick}, color);
    }
    // A cabinet open at the front: back, sides, top, bottom and `shelves` shelves inside.
    void carcass(ProceduralTexture t, glm::vec3 size, glm::vec4 color, int shelves, glm::vec4 inside) {
        const float b = 0.04f, w = size.x, h = size.y, d = size.z;
        box(t, {0, h * 0.5f, -d * 0.5f + b * 0.5f}, {w, h, b}, color);
        box(t, {-w * 0.5f + b * 0.5f, h * 0.5f, 0}, {b, h, d}, color);
        box(t, {w * 0.5f - b * 0.5f, h * 0.5f, 0}, {b, h, d}, color);
        box(t, {0, h - b * 0.5f, 0}, {w, b, d}, color);
        box(t, {0, 0.06f, 0}, {w, 0.12f, d}, color);
        for (int i = 1; i <= shelves; ++i)
            box(ProceduralTexture::None, {0, h * i / (shelves + 1.0f), 0.0f}, {w - 2 * b, 0.03f, d - b - 0.02f},
                inside);
    }

    eng::BoxCollider& solid(glm::vec3 center, glm::vec3 size) {
        auto& c = go_.addComponent<eng::BoxCollider>();
        c.center = center;
        c.size = size;
        return c;
    }
    // A moving part: its own object with its own renderer, at `pivot` in the piece's frame, its
    // mesh offset from the pivot.
    eng::GameObject& part(const std::string& name, std::shared_ptr<const eng::Mesh> mesh, eng::Material mat,
                          glm::vec3 pivot, glm::vec3 offset) {
        return meshObject(s_, go_, name, pivoted(mesh, offset), mat, pivot);
    }

private:
    eng::Scene& s_;
    MeshBatch& batch_;
    eng::GameObject& go_;
    glm::mat4 frame_{1.0f};
};

using Entry = FurniturePiece;

eng::Material wood(glm::vec4 tint) { return eng::Material::textured(ProceduralTexture::Wood, tint); }

// A framed picture hung on a wall, its face to the piece's +Z: sky, hills and a sun.
void picture(Piece& p, const Entry& e) {
    const glm::vec4 sky = e.colours[0];
    p.box(ProceduralTexture::Wood, {0, 0, 0}, {1.1f, 0.75f, 0.04f}, kWalnut);
    p.box(ProceduralTexture::None, {0, 0.1f, 0.025f}, {0.96f, 0.42f, 0.01f}, sky);
    p.box(ProceduralTexture::None, {0, -0.18f, 0.026f}, {0.96f, 0.2f, 0.01f}, {0.36f, 0.62f, 0.30f, 1});
    p.box(ProceduralTexture::None, {-0.2f, -0.06f, 0.027f}, {0.5f, 0.16f, 0.01f}, {0.30f, 0.52f, 0.28f, 1}, {0, 0, 8});
    p.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.07f, 8, 6), {0.28f, 0.18f, 0.03f}, {1.0f, 0.85f, 0.3f, 1});
}

// A chest of drawers, its front to local +Z: a carcass, a fixed bottom drawer and two drawers that
// slide. The top one ("Drawal") and the one below are objects of their own, each in a slot set back
// so that the drawer sits at the slot's local z that its spot opens it from: the second drawer's
// spot pulls its drawer out further, so its slot lies deeper.
void chestOfDrawers(Piece& chest, const Entry& e) {
    const float closedZ = e.spot && e.spot->kind == SpotKind::SecondDrawer ? 1.086f : 1.0f;
    const glm::vec4 body = e.colours[0], front = e.colours[1];
    eng::Scene& s = chest.scene();
    chest.carcass(ProceduralTexture::Wood, {1.1f, 0.95f, 0.55f}, body, 0, body);
    chest.box(ProceduralTexture::Wood, {0, 0.26f, 0.02f}, {1.0f, 0.24f, 0.5f}, front);
    chest.box(ProceduralTexture::None, {0, 0.26f, 0.28f}, {0.18f, 0.04f, 0.04f}, kSteel);
    auto drawer = [&](const std::string& drawerName, const std::string& slotName, float y) {
        std::vector<eng::MeshPart> parts{
            {MeshBuilder::box({1.0f, 0.24f, 0.04f}), place({0, 0, 0.25f}), front},
            {MeshBuilder::box({0.92f, 0.16f, 0.44f}), place({0, -0.02f, 0.02f}), body},
            {MeshBuilder::box({0.18f, 0.04f, 0.04f}), place({0, 0, 0.29f}), kSteel},
        };
        auto& slot = s.create(slotName, &chest.object());
        slot.transform().setLocalPosition({0, y, -closedZ});
        meshObject(s, slot, drawerName, MeshBuilder::merge(parts), wood(glm::vec4(1.0f)), {0, 0, closedZ});
    };
    drawer("Drawal", "DrawerSlot", 0.78f);
    drawer("MiddleDrawer", "MiddleDrawerSlot", 0.52f);
    chest.solid({0, 0.48f, 0}, {1.1f, 0.96f, 0.56f});
}

void plant(Piece& p, const Entry& e) {
    const float size = e.scale;
    p.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.22f * size, 0.45f * size, 12), {0, 0.22f * size, 0},
           {0.72f, 0.42f, 0.30f, 1});
    p.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.4f * size, 10, 8), {0, 0.85f * size, 0},
           {0.30f, 0.58f, 0.28f, 1});
    p.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.28f * size, 10, 8), {0.14f * size, 1.2f * size, 0.06f},
           {0.36f, 0.66f, 0.3f, 1});
    p.solid({0, 0.5f * size, 0}, {0.55f * size, size, 0.55f * size});
}

void armchair(Piece& chair, const Entry& e) {
    const glm::vec4 cloth = e.colours[0];
    chair.rounded(ProceduralTexture::Fabric, {0, 0.3f, 0}, {0.85f, 0.36f, 0.8f}, 0.06f, cloth);
    chair.rounded(ProceduralTexture::Fabric, {0, 0.72f, -0.32f}, {0.85f, 0.6f, 0.18f}, 0.07f, cloth);
    for (float x : {-0.42f, 0.42f})
        chair.rounded(ProceduralTexture::Fabric, {x, 0.42f, 0}, {0.16f, 0.5f, 0.8f}, 0.06f, cloth);
    chair.solid({0, 0.45f, 0}, {1.0f, 0.9f, 0.85f});
}

void bookshelf(Piece& shelf, const Entry&) {
    shelf.carcass(ProceduralTexture::Wood, {1.2f, 1.9f, 0.4f}, kWalnut, 3, kWalnut);
    const glm::vec4 books[] = {{0.75f, 0.2f, 0.2f, 1},
                               {0.2f, 0.4f, 0.7f, 1},
                               {0.9f, 0.75f, 0.3f, 1},
                               {0.3f, 0.6f, 0.35f, 1},
                               {0.55f, 0.3f, 0.6f, 1}};
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 7; ++i) {
            const float h = 0.26f + 0.05f * ((i * 7 + row * 3) % 3);
            shelf.box(ProceduralTexture::None,
                      {-0.45f + i * 0.13f + row * 0.02f, 0.49f + row * 0.475f + h * 0.5f, 0.02f}, {0.1f, h, 0.28f},
                      books[(i + row * 2) % 5]);
        }
    shelf.solid({0, 0.95f, 0}, {1.2f, 1.9f, 0.4f});
}

void chair(Piece& c, const Entry&) {
    c.box(ProceduralTexture::Wood, {0, 0.45f, 0}, {0.45f, 0.05f, 0.45f}, kWalnut);
    c.legs({0, 0, 0}, 0.42f, 0.42f, 0.43f, 0.04f, kWalnut);
    c.box(ProceduralTexture::Wood, {0, 0.72f, -0.2f}, {0.42f, 0.5f, 0.04f}, kWalnut);
    c.solid({0, 0.48f, 0}, {0.46f, 0.96f, 0.46f});
}

// A rug or a runner: a border, a band and a field, flat on the floor.
void rug(Piece& r, const Entry& e) {
    const glm::vec2 size = e.size;
    const glm::vec4 outer = e.colours[0], inner = e.colours[1];
    r.mesh(ProceduralTexture::Fabric, MeshBuilder::plane(size.x, size.y), {0, 0.03f, 0}, outer);
    r.mesh(ProceduralTexture::None, MeshBuilder::plane(size.x - 0.4f, size.y - 0.4f), {0, 0.035f, 0}, inner);
    r.mesh(ProceduralTexture::Fabric, MeshBuilder::plane(size.x - 0.6f, size.y - 0.6f), {0, 0.04f, 0}, outer);
}

// A low sideboard; the radio stands on it.
void sideboard(Piece& board, const Entry&) {
    board.box(ProceduralTexture::Wood, {0, 0.42f, 0}, {2.0f, 0.8f, 0.75f}, kWalnut);
    for (float x : {-0.5f, 0.5f}) {
        board.box(ProceduralTexture::Wood, {x, 0.42f, 0.38f}, {0.94f, 0.68f, 0.02f}, kOak);
        board.box(ProceduralTexture::None, {x + (x < 0 ? 0.36f : -0.36f), 0.5f, 0.4f}, {0.04f, 0.16f, 0.03f}, kSteel);
    }
    board.legs({0, 0, 0}, 1.9f, 0.65f, 0.04f, 0.05f, kDark);
    board.solid({0, 0.42f, 0}, {2.0f, 0.84f, 0.75f});
}

// A television on its stand, the screen facing the room at the stand's +Z.
void tvStand(Piece& tv, const Entry&) {
    tv.box(ProceduralTexture::Wood, {0, 0.25f, 0}, {2.2f, 0.5f, 0.5f}, kWalnut);
    tv.box(ProceduralTexture::None, {0, 1.15f, -0.05f}, {1.9f, 1.1f, 0.08f}, kDark);
    tv.box(ProceduralTexture::None, {0, 0.58f, -0.05f}, {0.4f, 0.16f, 0.25f}, kDark);
    tv.mesh(ProceduralTexture::None, MeshBuilder::box({1.78f, 0.98f, 0.01f}), {0, 1.15f, -0.005f},
            {0.10f, 0.14f, 0.22f, 1.0f});
    tv.solid({0, 0.85f, 0}, {2.2f, 1.7f, 0.5f});
}

void sofa(Piece& sofa, const Entry&) {
    const glm::vec4 cloth{0.22f, 0.50f, 0.55f, 1.0f}, cushion{0.28f, 0.58f, 0.62f, 1.0f};
    sofa.rounded(ProceduralTexture::Fabric, {0, 0.3f, 0.02f}, {2.6f, 0.36f, 0.9f}, 0.06f, cloth);
    sofa.rounded(ProceduralTexture::Fabric, {0, 0.7f, -0.35f}, {2.6f, 0.62f, 0.22f}, 0.08f, cloth);
    for (float x : {-1.34f, 1.34f})
        sofa.rounded(ProceduralTexture::Fabric, {x, 0.38f, 0.0f}, {0.24f, 0.62f, 0.94f}, 0.08f, cloth);
    for (float x : {-0.6f, 0.6f})
        sofa.rounded(ProceduralTexture::Fabric, {x, 0.54f, 0.08f}, {1.16f, 0.14f, 0.68f}, 0.05f, cushion);
    sofa.rounded(ProceduralTexture::Fabric, {-0.85f, 0.78f, -0.18f}, {0.4f, 0.36f, 0.12f}, 0.06f,
                 {0.93f, 0.72f, 0.25f, 1.0f}, {-12, 8, 0});
    sofa.solid({0, 0.5f, 0}, {2.92f, 1.0f, 0.95f});
}

void coffeeTable(Piece& table, const Entry&) {
    table.rounded(ProceduralTexture::Wood, {0, 0.43f, 0}, {1.4f, 0.06f, 0.75f}, 0.02f, kWalnut);
    table.legs({0, 0, 0}, 1.3f, 0.65f, 0.4f, 0.06f, kWalnut);
    table.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.06f, 0.14f, 10), {0.3f, 0.53f, 0.05f},
               {0.85f, 0.30f, 0.20f, 1.0f});
    table.solid({0, 0.23f, 0}, {1.4f, 0.46f, 0.75f});
}

void floorLamp(Piece& lamp, const Entry&) {
    lamp.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.18f, 0.04f, 14), {0, 0.02f, 0}, kDark);
    lamp.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.02f, 1.5f, 8), {0, 0.77f, 0}, kSteel);
    lamp.mesh(ProceduralTexture::None, MeshBuilder::cone(0.28f, 0.32f, 14), {0, 1.62f, 0}, {0.97f, 0.88f, 0.62f, 1.0f});
    lamp.solid({0, 0.8f, 0}, {0.4f, 1.6f, 0.4f});
}

// The bed, its head at local -Z; the pillow lies at the head.
void bed(Piece& bed, const Entry&) {
    bed.box(ProceduralTexture::Wood, {0, 0.22f, 0}, {1.7f, 0.3f, 2.2f}, kWalnut);
    bed.legs({0, 0, 0}, 1.7f, 2.2f, 0.08f, 0.08f, kWalnut);
    bed.box(ProceduralTexture::Wood, {0, 0.6f, -1.08f}, {1.76f, 1.1f, 0.08f}, kWalnut);
    bed.box(ProceduralTexture::Wood, {0, 0.4f, 1.08f}, {1.76f, 0.5f, 0.06f}, kWalnut);
    bed.rounded(ProceduralTexture::None, {0, 0.47f, -0.02f}, {1.6f, 0.22f, 2.06f}, 0.05f, kCream);
    bed.rounded(ProceduralTexture::Fabric, {0, 0.56f, 0.36f}, {1.66f, 0.08f, 1.36f}, 0.03f,
                {0.28f, 0.42f, 0.75f, 1.0f});
    bed.solid({0, 0.35f, 0}, {1.76f, 0.7f, 2.24f});
    bed.part("Pillow", MeshBuilder::roundedBox({0.95f, 0.16f, 0.42f}, 0.07f),
             eng::Material::textured(ProceduralTexture::Fabric, {0.98f, 0.97f, 0.94f, 1.0f}), {0, 0.66f, -0.75f},
             glm::vec3(0.0f));
}

void nightstand(Piece& stand, const Entry&) {
    stand.box(ProceduralTexture::Wood, {0, 0.27f, 0}, {0.5f, 0.54f, 0.44f}, kOak);
    stand.box(ProceduralTexture::None, {0, 0.32f, 0.225f}, {0.12f, 0.03f, 0.02f}, kSteel);
    stand.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.05f, 0.3f, 8), {0, 0.69f, 0}, kSteel);
    stand.mesh(ProceduralTexture::None, MeshBuilder::cone(0.16f, 0.2f, 12), {0, 0.9f, 0}, {0.95f, 0.85f, 0.6f, 1});
    stand.solid({0, 0.3f, 0}, {0.5f, 0.6f, 0.44f});
}

void wardrobe(Piece& wardrobe, const Entry&) {
    wardrobe.box(ProceduralTexture::Wood, {0, 1.05f, 0}, {1.8f, 2.1f, 0.6f}, kOak);
    wardrobe.box(ProceduralTexture::None, {0, 1.05f, 0.305f}, {0.02f, 2.0f, 0.01f}, kWalnut);
    for (float x : {-0.08f, 0.08f})
        wardrobe.box(ProceduralTexture::None, {x, 1.1f, 0.32f}, {0.03f, 0.25f, 0.03f}, kSteel);
    wardrobe.solid({0, 1.05f, 0}, {1.8f, 2.1f, 0.6f});
}

void dresser(Piece& dresser, const Entry&) {
    dresser.box(ProceduralTexture::Wood, {0, 0.45f, 0}, {1.4f, 0.9f, 0.5f}, kWalnut);
    for (int i = 0; i < 3; ++i) {
        dresser.box(ProceduralTexture::Wood, {0, 0.18f + i * 0.27f, 0.255f}, {1.3f, 0.22f, 0.02f}, kOak);
        dresser.box(ProceduralTexture::None, {0, 0.18f + i * 0.27f, 0.275f}, {0.2f, 0.04f, 0.03f}, kSteel);
    }
    dresser.mesh(ProceduralTexture::None, MeshBuilder::box({0.8f, 0.9f, 0.03f}), {0, 1.4f, -0.2f},
                 {0.70f, 0.80f, 0.88f, 1.0f});
    dresser.solid({0, 0.45f, 0}, {1.4f, 0.9f, 0.5f});
}

// A wall clock, its face to the piece's +Z.
void clock(Piece& clock, const Entry&) {
    clock.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.22f, 0.05f, 20), {0, 0, 0}, {0.85f, 0.25f, 0.2f, 1},
               {90, 0, 0});
    clock.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.18f, 0.02f, 20), {0, 0, 0.03f}, kWhite, {90, 0, 0});
    clock.box(ProceduralTexture::None, {0, 0.06f, 0.045f}, {0.02f, 0.13f, 0.01f}, kDark);
    clock.box(ProceduralTexture::None, {0.04f, 0, 0.045f}, {0.09f, 0.02f, 0.01f}, kDark, {0, 0, 0});
}

// The fridge; its door hinges on the right.
void fridge(Piece& fridge, const Entry&) {
    fridge.carcass(ProceduralTexture::None, {0.8f, 1.9f, 0.68f}, kWhite, 3, {0.80f, 0.86f, 0.90f, 1.0f});
    fridge.box(ProceduralTexture::None, {-0.15f, 1.05f, 0.0f}, {0.18f, 0.22f, 0.18f}, {0.9f, 0.5f, 0.2f, 1});
    fridge.box(ProceduralTexture::None, {0.12f, 0.56f, 0.0f}, {0.3f, 0.12f, 0.2f}, {0.4f, 0.7f, 0.3f, 1});
    std::vector<eng::MeshPart> door{
        {MeshBuilder::roundedBox({0.8f, 1.88f, 0.07f}, 0.03f), place({-0.4f, 0.95f, 0.035f}), kWhite},
        {MeshBuilder::box({0.04f, 0.6f, 0.05f}), place({-0.72f, 1.2f, 0.09f}), kSteel},
        {MeshBuilder::box({0.76f, 0.015f, 0.01f}), place({-0.4f, 1.35f, 0.075f}), {0.75f, 0.78f, 0.8f, 1}},
    };
    meshObject(fridge.scene(), fridge.object(), "FridgeDoor", MeshBuilder::merge(door),
               eng::Material::color(glm::vec4(1.0f)), {0.4f, 0.0f, 0.34f});
    fridge.solid({0, 0.95f, 0}, {0.8f, 1.9f, 0.7f});
}

// The kitchen counter: cabinets, worktop, sink and stove.
void counter(Piece& counter, const Entry&) {
    const float w = 6.0f;
    counter.box(ProceduralTexture::Wood, {0, 0.44f, 0}, {w, 0.88f, 0.6f}, {0.62f, 0.78f, 0.70f, 1.0f});
    counter.box(ProceduralTexture::None, {0, 0.05f, 0.26f}, {w, 0.1f, 0.04f}, kDark);
    for (int i = 0; i < 7; ++i) {
        const float x = -w * 0.5f + 0.43f + i * 0.86f;
        counter.box(ProceduralTexture::None, {x, 0.5f, 0.305f}, {0.02f, 0.7f, 0.01f}, {0.45f, 0.58f, 0.52f, 1});
        counter.box(ProceduralTexture::None, {x + 0.2f, 0.72f, 0.31f}, {0.14f, 0.03f, 0.03f}, kSteel);
    }
    counter.box(ProceduralTexture::None, {0, 0.9f, 0.02f}, {w + 0.04f, 0.05f, 0.66f}, {0.30f, 0.30f, 0.33f, 1});
    counter.box(ProceduralTexture::None, {-1.2f, 0.925f, 0.02f}, {0.7f, 0.01f, 0.42f}, kSteel);  // sink
    counter.box(ProceduralTexture::None, {-1.2f, 1.05f, -0.2f}, {0.05f, 0.25f, 0.05f}, kSteel);
    counter.box(ProceduralTexture::None, {1.4f, 0.93f, 0.02f}, {0.7f, 0.02f, 0.55f}, kDark);  // stove
    for (float x : {1.23f, 1.57f})
        for (float z : {-0.13f, 0.17f})
            counter.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.1f, 0.02f, 12), {x, 0.95f, z},
                         {0.35f, 0.33f, 0.32f, 1});
    counter.box(ProceduralTexture::Tiles, {0, 1.3f, -0.28f}, {w, 0.75f, 0.03f}, {0.75f, 0.88f, 0.92f, 1});
    counter.solid({0, 0.47f, 0}, {w + 0.04f, 0.95f, 0.66f});
}

// The tall cupboard; its door hinges on the left.
void cupboard(Piece& cupboard, const Entry&) {
    const glm::vec4 paint{0.78f, 0.55f, 0.36f, 1.0f};
    cupboard.carcass(ProceduralTexture::Wood, {1.0f, 2.0f, 0.56f}, paint, 3, {0.92f, 0.86f, 0.72f, 1});
    for (int i = 0; i < 3; ++i)
        cupboard.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.08f, 0.16f, 10),
                      {-0.25f + i * 0.25f, 2.0f * (i + 1) / 4.0f + 0.1f, 0}, {0.85f, 0.25f + 0.2f * i, 0.2f, 1});
    std::vector<eng::MeshPart> door{
        {MeshBuilder::box({1.0f, 1.98f, 0.05f}), place({0.5f, 1.0f, 0.025f}), paint},
        {MeshBuilder::box({0.8f, 1.6f, 0.02f}), place({0.5f, 1.0f, 0.055f}), {0.86f, 0.64f, 0.44f, 1}},
        {MeshBuilder::sphere(0.035f, 8, 6), place({0.9f, 1.05f, 0.08f}), kSteel},
    };
    meshObject(cupboard.scene(), cupboard.object(), "CupBoardDoor", MeshBuilder::merge(door), wood(glm::vec4(1.0f)),
               {-0.5f, 0.0f, 0.28f});
    cupboard.solid({0, 1.0f, 0}, {1.0f, 2.0f, 0.58f});
}

void kitchenTable(Piece& table, const Entry&) {
    table.rounded(ProceduralTexture::Wood, {0, 0.75f, 0}, {1.6f, 0.06f, 1.0f}, 0.02f, kOak);
    table.legs({0, 0, 0}, 1.5f, 0.9f, 0.72f, 0.06f, kOak);
    table.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.18f, 0.05f, 14), {0.1f, 0.8f, 0}, kWhite);
    table.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.07f, 8, 6), {0.05f, 0.86f, 0.03f},
               {0.9f, 0.2f, 0.15f, 1});
    table.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.07f, 8, 6), {0.16f, 0.86f, -0.03f},
               {0.95f, 0.75f, 0.2f, 1});
    table.solid({0, 0.4f, 0}, {1.6f, 0.8f, 1.0f});
}

void bin(Piece& bin, const Entry&) {
    bin.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.2f, 0.6f, 14), {0, 0.3f, 0}, kSteel);
    bin.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.21f, 0.04f, 14), {0, 0.62f, 0}, kDark);
    bin.solid({0, 0.32f, 0}, {0.42f, 0.64f, 0.42f});
}

// The fuse box's case on a wall, hung at its position's height; its lever is a usable thing of its
// own, carried by this piece.
void fuseBoxCase(Piece& box, const Entry&) {
    box.box(ProceduralTexture::None, {0, 0, 0}, {0.6f, 0.8f, 0.2f}, {0.55f, 0.58f, 0.60f, 1.0f});
    box.box(ProceduralTexture::None, {0, 0, 0.101f}, {0.5f, 0.7f, 0.01f}, {0.40f, 0.43f, 0.46f, 1.0f});
    box.box(ProceduralTexture::None, {0, 0.28f, 0.11f}, {0.22f, 0.08f, 0.01f}, {0.98f, 0.82f, 0.10f, 1.0f});
    box.box(ProceduralTexture::None, {0, -1.0f, -0.05f}, {0.06f, 1.2f, 0.06f}, {0.30f, 0.30f, 0.32f, 1.0f});
}

void desk(Piece& desk, const Entry&) {
    desk.box(ProceduralTexture::Wood, {0, 0.76f, 0}, {1.8f, 0.05f, 0.8f}, kWalnut);
    for (float x : {-0.7f, 0.7f}) desk.box(ProceduralTexture::Wood, {x, 0.37f, 0}, {0.36f, 0.74f, 0.76f}, kWalnut);
    desk.box(ProceduralTexture::None, {0.1f, 1.05f, -0.2f}, {0.7f, 0.45f, 0.04f}, kDark);  // monitor
    desk.box(ProceduralTexture::None, {0.1f, 1.05f, -0.175f}, {0.64f, 0.39f, 0.01f}, {0.20f, 0.42f, 0.62f, 1});
    desk.box(ProceduralTexture::None, {0.1f, 0.8f, -0.2f}, {0.06f, 0.06f, 0.06f}, kDark);
    desk.box(ProceduralTexture::None, {0.1f, 0.79f, 0.1f}, {0.5f, 0.02f, 0.18f}, {0.25f, 0.25f, 0.28f, 1});
    desk.mesh(ProceduralTexture::None, MeshBuilder::cone(0.14f, 0.18f, 12), {-0.65f, 1.15f, -0.15f},
              {0.2f, 0.55f, 0.35f, 1});
    desk.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.02f, 0.35f, 8), {-0.65f, 0.95f, -0.15f}, kSteel);
    desk.solid({0, 0.4f, 0}, {1.8f, 0.8f, 0.8f});
}

void filingCabinet(Piece& cabinet, const Entry&) {
    cabinet.box(ProceduralTexture::None, {0, 0.65f, 0}, {0.5f, 1.3f, 0.6f}, {0.50f, 0.55f, 0.52f, 1});
    for (int i = 0; i < 4; ++i)
        cabinet.box(ProceduralTexture::None, {0, 0.2f + i * 0.3f, 0.305f}, {0.16f, 0.03f, 0.02f}, kSteel);
    cabinet.solid({0, 0.65f, 0}, {0.5f, 1.3f, 0.6f});
}

void coatRack(Piece& rack, const Entry&) {
    rack.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.2f, 0.04f, 12), {0, 0.02f, 0}, kDark);
    rack.mesh(ProceduralTexture::Wood, MeshBuilder::cylinder(0.03f, 1.8f, 8), {0, 0.9f, 0}, kWalnut);
    rack.rounded(ProceduralTexture::Fabric, {0.12f, 1.35f, 0}, {0.12f, 0.7f, 0.36f}, 0.05f, {0.80f, 0.30f, 0.22f, 1},
                 {0, 0, 6});
    rack.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.12f, 10, 6), {-0.1f, 1.78f, 0}, {0.25f, 0.35f, 0.6f, 1});
    rack.solid({0, 0.9f, 0}, {0.4f, 1.8f, 0.4f});
}

void bench(Piece& bench, const Entry&) {
    bench.box(ProceduralTexture::Wood, {0, 0.45f, 0}, {1.6f, 0.06f, 0.42f}, kOak);
    bench.legs({0, 0, 0}, 1.5f, 0.38f, 0.42f, 0.05f, kOak);
    bench.solid({0, 0.24f, 0}, {1.6f, 0.48f, 0.42f});
}

// The wooden box, two lids hinged at its outer edges.
void woodenBox(Piece& crate, const Entry&) {
    const glm::vec4 plank{0.80f, 0.58f, 0.34f, 1.0f}, band{0.45f, 0.30f, 0.18f, 1.0f};
    crate.box(ProceduralTexture::Wood, {0, 0.3f, 0}, {0.9f, 0.6f, 0.6f}, plank);
    for (float x : {-0.42f, 0.42f}) crate.box(ProceduralTexture::Wood, {x, 0.3f, 0}, {0.08f, 0.62f, 0.62f}, band);
    crate.box(ProceduralTexture::Wood, {0, 0.3f, 0}, {0.92f, 0.08f, 0.62f}, band);
    auto lid = [&](const std::string& name, float side) {
        auto mesh = MeshBuilder::box({0.45f, 0.05f, 0.62f});
        crate.part(name, mesh, wood(plank), {side * 0.45f, 0.6f, 0}, {-side * 0.225f, 0.025f, 0});
    };
    lid("LeftDoor", -1.0f);
    lid("RightDoor", 1.0f);
    crate.solid({0, 0.32f, 0}, {0.92f, 0.64f, 0.62f});
}

struct KindBuilder {
    FurnitureKindLook look;
    void (*build)(Piece&, const Entry&);
};

const std::vector<KindBuilder>& kindBuilders() {
    static const std::vector<KindBuilder> kinds{
        {{"armchair", 1}, armchair},
        {{"bed"}, bed},
        {{"bench"}, bench},
        {{"bin"}, bin},
        {{"bookshelf"}, bookshelf},
        {{"chair"}, chair},
        {{"clock"}, clock},
        {{"coat rack"}, coatRack},
        {{"coffee table"}, coffeeTable},
        {{"counter"}, counter},
        {{"cupboard"}, cupboard},
        {{"desk"}, desk},
        {{"drawers", 2}, chestOfDrawers},
        {{"dresser"}, dresser},
        {{"filing cabinet"}, filingCabinet},
        {{"floor lamp"}, floorLamp},
        {{"fridge"}, fridge},
        {{"fuse box"}, fuseBoxCase},
        {{"kitchen table"}, kitchenTable},
        {{"nightstand"}, nightstand},
        {{"picture", 1}, picture},
        {{"plant", 0, true}, plant},
        {{"rug", 2, false, true}, rug},
        {{"sideboard"}, sideboard},
        {{"sofa"}, sofa},
        {{"tv stand"}, tvStand},
        {{"wardrobe"}, wardrobe},
        {{"wooden box"}, woodenBox},
    };
    return kinds;
}

void buildPieces(eng::Scene& s, eng::GameObject& root, const FurnitureTable& table, MeshBatch& batch) {
    for (const FurniturePiece& e : table.pieces)
        for (const KindBuilder& k : kindBuilders())
            if (e.kind == k.look.kind) {
                Piece p(s, root, batch, e);
                k.build(p, e);
            }
}

// The first fault of `text` in the house as it is built: reading it against the house's rooms and
// yard, then its pieces' solids (built aside, as their builders make them) against the walls and the
// yard's fence, trees and shed.
std::string faultIn(const std::string& text, const eng::Scene& house, std::optional<FurnitureTable>& read) {
    std::string error;
    read = readFurnitureTable(text, houseData(), error);
    if (!read) return error;
    // The yard is built after the furniture: it is built aside too.
    eng::Scene aside("furniture check");
    MeshBatch unused;
    buildPieces(aside, aside.create("Furniture"), *read, unused);
    buildYard(aside);
    return checkFurnitureAgainstWalls(*read, *aside.root("Furniture"), house, aside);
}

// The built-in furniture, checked first when the house is a designer's: it is built all the same
// (there is nothing else), but the log says what of it does not fit.
const FurnitureTable& builtInFor(const eng::Scene& house) {
    const HouseData& data = houseData();
    if (data.houseSource != builtInHouseData().houseSource || data.yardSource != builtInHouseData().yardSource) {
        std::optional<FurnitureTable> unused;
        const std::string fault = faultIn(builtInFurnitureText(), house, unused);
        if (!fault.empty()) eng::log(fault + " (the built-in furniture, in the house of " + data.houseSource + ")");
    }
    return builtInFurniture();
}

}  // namespace

FurnitureTable loadFurniture(const eng::Scene& house, std::string* from) {
    const std::string builtIn = "the built-in furniture";
    std::string source;
    const std::string text = content::dataFileText("furniture.json", builtInFurnitureText(), builtIn, source);
    if (source == builtIn) return builtInFor(house);
    std::optional<FurnitureTable> read;
    const std::string error = faultIn(text, house, read);
    if (!error.empty()) {
        eng::log(error + " (in " + source + "); the built-in furniture is used");
        return builtInFor(house);
    }
    eng::log("furniture.json: the furniture of " + source + " is built");
    if (from) *from = source;
    return std::move(*read);
}

const std::vector<FurnitureKindLook>& furnitureKinds() {
    static const std::vector<FurnitureKindLook> looks = [] {
        std::vector<FurnitureKindLook> out;
        for (const KindBuilder& k : kindBuilders()) out.push_back(k.look);
        return out;
    }();
    return looks;
}

void buildFurniture(eng::Scene& s) {
    auto& root = s.create("Furniture");
    // Furniture blocks agents; its tops are never walked on.
    root.addComponent<eng::NavMeshModifier>().mode = eng::NavMeshModifier::Mode::Obstacle;
    auto& layout = root.addComponent<FurnitureLayout>();
    layout.table = loadFurniture(s, &layout.source);
    MeshBatch batch;
    buildPieces(s, root, layout.table, batch);
    batch.emit(s, root, "Furniture");
}

}  // namespace house
