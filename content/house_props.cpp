// The furniture. Each piece is an object named for what it is, standing where it stands, with a
// solid collider that the navigation mesh treats as an obstacle. Its static parts go into the
// shared batches; the parts the puzzles open (the pillow, two drawers, the fridge and cupboard
// doors, the wooden box's lids) are objects of their own, pivoted where they hinge. The five
// search spots also carry a trigger volume around them where the player stands to search.
#include <string>

#include "content/house_kit.h"
#include "content/house_layout.h"
#include "content/house_steps.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/physics/box_collider.h"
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
    // The placement is kept twice. The object carries it for colliders and moving parts, which are
    // its children or components; the matrix carries it for batched parts, which end up under the
    // shared parent instead. Moving the object later would therefore leave its static mesh behind.
    // The parent must be the one the batch is emitted under.
    Piece(eng::Scene& s, eng::GameObject& parent, MeshBatch& batch, const std::string& name, glm::vec3 at, float yaw)
        : s_(s), batch_(batch), go_(s.create(name, &parent)) {
        go_.transform().setLocalPosition(at);
        go_.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
        frame_ = place(at, {0.0f, yaw, 0.0f});
    }
    eng::GameObject& object() { return go_; }

    // The centre and angles are in the piece's own frame; multiplying by the frame on the left
    // turns them with the piece before moving it into place.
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
        // Each leg's centre is inset by a full thickness, so its outer face lies half a thickness
        // inside the given width: width 1.2 and thickness 0.06 put the centres at 0.54 and the
        // outer faces at 0.57. The legs rise from c.y to c.y + h, so h should match the underside
        // of the top.
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                box(ProceduralTexture::Wood, c + glm::vec3(sx * (w * 0.5f - thick), h * 0.5f, sz * (d * 0.5f - thick)),
                    {thick, h, thick}, color);
    }
    // A cabinet open at the front: back, sides, top, bottom and `shelves` shelves inside.
    void carcass(ProceduralTexture t, glm::vec3 size, glm::vec4 color, int shelves, glm::vec4 inside) {
        // The cabinet stands on y = 0 and is centred on x and z, with its open face at +d/2. Doors
        // and drawers are placed against that face by their callers.
        const float b = 0.04f, w = size.x, h = size.y, d = size.z;
        box(t, {0, h * 0.5f, -d * 0.5f + b * 0.5f}, {w, h, b}, color);
        box(t, {-w * 0.5f + b * 0.5f, h * 0.5f, 0}, {b, h, d}, color);
        box(t, {w * 0.5f - b * 0.5f, h * 0.5f, 0}, {b, h, d}, color);
        box(t, {0, h - b * 0.5f, 0}, {w, b, d}, color);
        box(t, {0, 0.06f, 0}, {w, 0.12f, d}, color);
        // Shelves divide the height evenly: three in a height of 1.9 lie at 0.475, 0.95 and 1.425,
        // and zero shelves skips the loop. Callers that stand things on the shelves repeat this
        // spacing in their own numbers. Each shelf runs slightly into the back board and stops
        // 0.03 short of the front.
        for (int i = 1; i <= shelves; ++i)
            box(ProceduralTexture::None, {0, h * i / (shelves + 1.0f), 0.0f}, {w - 2 * b, 0.03f, d - b - 0.02f},
                inside);
    }

    // The collider sits on the piece's object, so its centre and size are in the piece's frame and
    // turn with its yaw.
    eng::BoxCollider& solid(glm::vec3 center, glm::vec3 size) {
        auto& c = go_.addComponent<eng::BoxCollider>();
        c.center = center;
        c.size = size;
        return c;
    }
    // The volume the player walks into to search this piece.
    static void searchVolume(eng::GameObject& go, glm::vec3 center, glm::vec3 size) {
        // A trigger reports overlap without blocking, so the player can stand inside it. It takes
        // the object as an argument because the volume may belong to a moving part, as the
        // pillow's does, and the centre is then measured from that part.
        auto& c = go.addComponent<eng::BoxCollider>();
        c.isTrigger = true;
        c.center = center;
        c.size = size;
    }
    // A moving part: its own object with its own renderer, at `pivot` in the piece's frame, its
    // mesh offset from the pivot.
    eng::GameObject& part(const std::string& name, std::shared_ptr<const eng::Mesh> mesh, eng::Material mat,
                          glm::vec3 pivot, glm::vec3 offset) {
        // The pivot becomes the object's local position and the offset is baked into the mesh, so
        // the part rests at pivot + offset and rotates about the pivot.
        return meshObject(s_, go_, name, pivoted(mesh, offset), mat, pivot);
    }

private:
    // Scene, batch and object are held by reference and must outlive the piece. The rooms use
    // short-lived pieces; the scene object stays when the helper goes out of scope.
    eng::Scene& s_;
    MeshBatch& batch_;
    eng::GameObject& go_;
    // Same position and yaw as the object's local transform, set once in the constructor.
    glm::mat4 frame_{1.0f};
};

// A framed picture hung on a wall, its face to the piece's +Z: sky, hills and a sun.
void picture(eng::Scene& s, eng::GameObject& root, MeshBatch& b, const std::string& name, glm::vec3 at, float yaw,
             glm::vec4 sky) {
    Piece p(s, root, b, name, at, yaw);
    // The layers step forward by 0.001: the frame's front is at z 0.02, the sky's at 0.030, the
    // far hill's at 0.031 and the near hill's at 0.032. On one shared plane they would flicker.
    // There is no collider, so a picture never blocks anyone.
    p.box(ProceduralTexture::Wood, {0, 0, 0}, {1.1f, 0.75f, 0.04f}, kWalnut);
    p.box(ProceduralTexture::None, {0, 0.1f, 0.025f}, {0.96f, 0.42f, 0.01f}, sky);
    p.box(ProceduralTexture::None, {0, -0.18f, 0.026f}, {0.96f, 0.2f, 0.01f}, {0.36f, 0.62f, 0.30f, 1});
    p.box(ProceduralTexture::None, {-0.2f, -0.06f, 0.027f}, {0.5f, 0.16f, 0.01f}, {0.30f, 0.52f, 0.28f, 1}, {0, 0, 8});
    p.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.07f, 8, 6), {0.28f, 0.18f, 0.03f}, {1.0f, 0.85f, 0.3f, 1});
}

// The tint colours a mesh whose own vertices are white, such as a lid. Merged parts that carry
// their own colours pass white here, so the two do not multiply.
eng::Material wood(glm::vec4 tint) { return eng::Material::textured(ProceduralTexture::Wood, tint); }

// Each block builds one piece and lets the helper go at its end. Static parts only collect in the
// batch here; they are drawn once buildFurniture emits it.
void livingRoom(eng::Scene& s, eng::GameObject& root, MeshBatch& b) {
    picture(s, root, b, "LivingRoomPicture", {0.0f, 1.75f, kHallZ + 0.13f}, 0.0f, {0.55f, 0.75f, 0.95f, 1});
    {
        Piece sofa(s, root, b, "Sofa", {0.0f, 0.0f, kHallZ + 0.55f}, 0.0f);
        const glm::vec4 cloth{0.22f, 0.50f, 0.55f, 1.0f}, cushion{0.28f, 0.58f, 0.62f, 1.0f};
        sofa.rounded(ProceduralTexture::Fabric, {0, 0.3f, 0.02f}, {2.4f, 0.36f, 0.86f}, 0.06f, cloth);
        sofa.rounded(ProceduralTexture::Fabric, {0, 0.7f, -0.33f}, {2.4f, 0.62f, 0.22f}, 0.08f, cloth);
        for (float x : {-1.24f, 1.24f})
            sofa.rounded(ProceduralTexture::Fabric, {x, 0.38f, 0.0f}, {0.24f, 0.62f, 0.9f}, 0.08f, cloth);
        for (float x : {-0.56f, 0.56f})
            sofa.rounded(ProceduralTexture::Fabric, {x, 0.54f, 0.08f}, {1.08f, 0.14f, 0.66f}, 0.05f, cushion);
        sofa.rounded(ProceduralTexture::Fabric, {-0.8f, 0.78f, -0.16f}, {0.4f, 0.36f, 0.12f}, 0.06f,
                     {0.93f, 0.72f, 0.25f, 1.0f}, {-12, 8, 0});
        // The width covers the armrests: centres at 1.24 plus half of 0.24 reach 1.36 on each
        // side, which makes 2.72.
        sofa.solid({0, 0.5f, 0}, {2.72f, 1.0f, 0.9f});
    }
    {
        // Three flat layers, 0.005 apart in height so they do not flicker, each smaller than the
        // one below, so the lower two show only as a border and a stripe. The rug has no collider
        // and the table stands on it.
        Piece rug(s, root, b, "Rug", {0.0f, 0.0f, -2.9f}, 0.0f);
        rug.mesh(ProceduralTexture::Fabric, MeshBuilder::plane(3.4f, 2.4f), {0, 0.03f, 0}, {0.70f, 0.26f, 0.28f, 1.0f});
        rug.mesh(ProceduralTexture::None, MeshBuilder::plane(3.0f, 2.0f), {0, 0.035f, 0}, {0.85f, 0.62f, 0.38f, 1.0f});
        rug.mesh(ProceduralTexture::Fabric, MeshBuilder::plane(2.8f, 1.8f), {0, 0.04f, 0}, {0.70f, 0.26f, 0.28f, 1.0f});
    }
    {
        Piece table(s, root, b, "Table", {0.0f, 0.0f, -2.9f}, 0.0f);
        table.rounded(ProceduralTexture::Wood, {0, 0.43f, 0}, {1.3f, 0.06f, 0.7f}, 0.02f, kWalnut);
        // The height of 0.4 meets the underside of the top, which is centred at 0.43 and 0.06
        // thick. The collider below ends at the upper side, 0.46.
        table.legs({0, 0, 0}, 1.2f, 0.6f, 0.4f, 0.06f, kWalnut);
        table.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.06f, 0.14f, 10), {0.3f, 0.53f, 0.05f},
                   {0.85f, 0.30f, 0.20f, 1.0f});
        table.solid({0, 0.23f, 0}, {1.3f, 0.46f, 0.7f});
    }
    {
        // A chest of three drawers against the east wall; the top two open.
        Piece chest(s, root, b, "Drawers", {kEast - 0.4f, 0.0f, -3.7f}, -90.0f);
        chest.carcass(ProceduralTexture::Wood, {1.1f, 0.95f, 0.55f}, kOak, 0, kOak);
        // This drawer goes into the batch with the carcass, so it cannot be opened. The three
        // drawers are 0.26 apart and 0.24 high, which leaves a gap of 0.02 between fronts.
        chest.box(ProceduralTexture::Wood, {0, 0.26f, 0.02f}, {1.0f, 0.24f, 0.5f}, kWalnut);  // the bottom drawer
        chest.box(ProceduralTexture::None, {0, 0.26f, 0.28f}, {0.18f, 0.04f, 0.04f}, kSteel);
        // Front, tray and handle merge into one mesh around the drawer's own origin, so moving the
        // object along its local +Z pulls the whole drawer out. The y argument is the height of
        // the front's middle in the chest's frame.
        auto drawer = [&](const std::string& name, float y) {
            std::vector<eng::MeshPart> parts{
                {MeshBuilder::box({1.0f, 0.24f, 0.04f}), place({0, 0, 0.25f}), kWalnut},
                {MeshBuilder::box({0.92f, 0.16f, 0.44f}), place({0, -0.02f, 0.02f}), kOak},
                {MeshBuilder::box({0.18f, 0.04f, 0.04f}), place({0, 0, 0.29f}), kSteel},
            };
            // A child of the chest's object, so it takes the chest's yaw and needs no frame
            // matrix.
            meshObject(s, chest.object(), name, MeshBuilder::merge(parts), wood(glm::vec4(1.0f)), {0, y, 0});
        };
        drawer("Drawer", 0.78f);
        drawer("Drawer2", 0.52f);
        chest.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.08f, 0.3f, 12), {-0.3f, 1.1f, 0},
                   {0.30f, 0.50f, 0.75f, 1.0f});
        chest.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.16f, 10, 8), {-0.3f, 1.35f, 0},
                   {0.40f, 0.68f, 0.30f, 1.0f});
        chest.solid({0, 0.48f, 0}, {1.1f, 0.96f, 0.56f});
        // Reaches from the chest's middle to 1.8 in front of it. The yaw of -90 turns local +Z to
        // the west, so the volume lies in the room and not behind the wall.
        Piece::searchVolume(chest.object(), {0, 1.0f, 0.9f}, {1.8f, 2.0f, 1.8f});
    }
    {
        // The wooden box in the front-west corner, two lids hinged at its outer edges.
        Piece crate(s, root, b, "WoodenBox", {kWest + 0.8f, 0.0f, kFront - 0.9f}, 35.0f);
        const glm::vec4 plank{0.80f, 0.58f, 0.34f, 1.0f}, band{0.45f, 0.30f, 0.18f, 1.0f};
        crate.box(ProceduralTexture::Wood, {0, 0.3f, 0}, {0.9f, 0.6f, 0.6f}, plank);
        for (float x : {-0.42f, 0.42f}) crate.box(ProceduralTexture::Wood, {x, 0.3f, 0}, {0.08f, 0.62f, 0.62f}, band);
        crate.box(ProceduralTexture::Wood, {0, 0.3f, 0}, {0.92f, 0.08f, 0.62f}, band);
        // Side is -1 for the left lid and 1 for the right.
        auto lid = [&](const std::string& name, float side) {
            auto mesh = MeshBuilder::box({0.45f, 0.05f, 0.62f});
            // The pivot is on the outer top edge, and the offset brings the mesh back towards the
            // middle by half its width. For the left lid the pivot is at x -0.45 and the mesh
            // centre at -0.225, so it covers -0.45 to 0 and meets the right lid in the centre. The
            // y offset is half the lid's thickness, which lays it on top of the box at 0.6.
            crate.part(name, mesh, wood(plank), {side * 0.45f, 0.6f, 0}, {-side * 0.225f, 0.025f, 0});
        };
        lid("LeftDoor", -1.0f);
        lid("RightDoor", 1.0f);
        crate.solid({0, 0.32f, 0}, {0.92f, 0.64f, 0.62f});
        Piece::searchVolume(crate.object(), {0, 1.0f, 0.4f}, {2.2f, 2.0f, 2.2f});
    }
    {
        Piece chair(s, root, b, "Armchair", {-3.0f, 0.0f, -2.7f}, 60.0f);
        const glm::vec4 cloth{0.86f, 0.62f, 0.22f, 1.0f};
        chair.rounded(ProceduralTexture::Fabric, {0, 0.3f, 0}, {0.85f, 0.36f, 0.8f}, 0.06f, cloth);
        chair.rounded(ProceduralTexture::Fabric, {0, 0.72f, -0.32f}, {0.85f, 0.6f, 0.18f}, 0.07f, cloth);
        for (float x : {-0.42f, 0.42f})
            chair.rounded(ProceduralTexture::Fabric, {x, 0.42f, 0}, {0.16f, 0.5f, 0.8f}, 0.06f, cloth);
        // The width of 1.0 takes in the armrests, whose outer faces are at 0.42 + 0.08 = 0.5.
        chair.solid({0, 0.45f, 0}, {1.0f, 0.9f, 0.85f});
    }
    {
        Piece shelf(s, root, b, "Bookshelf", {kWest + 0.3f, 0.0f, -4.2f}, 90.0f);
        shelf.carcass(ProceduralTexture::Wood, {1.2f, 1.9f, 0.4f}, kWalnut, 3, kWalnut);
        const glm::vec4 books[] = {{0.75f, 0.2f, 0.2f, 1},
                                   {0.2f, 0.4f, 0.7f, 1},
                                   {0.9f, 0.75f, 0.3f, 1},
                                   {0.3f, 0.6f, 0.35f, 1},
                                   {0.55f, 0.3f, 0.6f, 1}};
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 7; ++i) {
                // The remainder runs 0, 1, 2 along a row, giving heights 0.26, 0.31 and 0.36. The
                // row term is a multiple of 3 and changes nothing. Even the tallest book fits the
                // 0.445 of clear space between shelves.
                const float h = 0.26f + 0.05f * ((i * 7 + row * 3) % 3);
                // The books stand on the upper faces of the carcass shelves: the first shelf is
                // centred at 0.475 and 0.03 thick, so its top is 0.49, and the next is 0.475
                // higher. Adding half of h puts the book's foot there. Changing the cabinet's
                // height or shelf count means changing these numbers too. The colour index moves
                // on by two per row, so a column starts with colours 0, 2 and 4.
                shelf.box(ProceduralTexture::None,
                          {-0.45f + i * 0.13f + row * 0.02f, 0.49f + row * 0.475f + h * 0.5f, 0.02f}, {0.1f, h, 0.28f},
                          books[(i + row * 2) % 5]);
            }
        shelf.solid({0, 0.95f, 0}, {1.2f, 1.9f, 0.4f});
    }
    // Both objects get the name "Plant", so a lookup by that name cannot tell them apart.
    for (glm::vec3 at : {glm::vec3(kEast - 0.5f, 0, kFront - 0.5f), glm::vec3(-1.8f, 0, kHallZ + 0.45f)}) {
        Piece plant(s, root, b, "Plant", at, 0.0f);
        plant.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.2f, 0.4f, 12), {0, 0.2f, 0},
                   {0.72f, 0.42f, 0.30f, 1});
        plant.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.34f, 10, 8), {0, 0.72f, 0}, {0.30f, 0.58f, 0.28f, 1});
        plant.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.24f, 10, 8), {0.12f, 1.0f, 0.05f},
                   {0.36f, 0.66f, 0.3f, 1});
        // Narrower than the leaves, which are 0.68 across, so one can brush past them; the pot,
        // 0.4 across, is fully covered.
        plant.solid({0, 0.45f, 0}, {0.5f, 0.9f, 0.5f});
    }
}

void bedroom(eng::Scene& s, eng::GameObject& root, MeshBatch& b) {
    picture(s, root, b, "BedroomPicture", {kWest + 0.13f, 1.6f, -6.2f}, 90.0f, {0.95f, 0.70f, 0.55f, 1});
    {
        // The 0.1 is half a wall thickness and the 1.12 half the bed's length, so the headboard
        // touches the wall's face.
        Piece bed(s, root, b, "Bed", {-5.4f, 0.0f, kBack + 0.1f + 1.12f}, 0.0f);
        bed.box(ProceduralTexture::Wood, {0, 0.22f, 0}, {1.7f, 0.3f, 2.2f}, kWalnut);
        bed.legs({0, 0, 0}, 1.7f, 2.2f, 0.08f, 0.08f, kWalnut);
        bed.box(ProceduralTexture::Wood, {0, 0.6f, -1.08f}, {1.76f, 1.1f, 0.08f}, kWalnut);
        bed.box(ProceduralTexture::Wood, {0, 0.4f, 1.08f}, {1.76f, 0.5f, 0.06f}, kWalnut);
        bed.rounded(ProceduralTexture::None, {0, 0.47f, -0.02f}, {1.6f, 0.22f, 2.06f}, 0.05f, kCream);
        // The blanket covers z -0.32 to 1.04 and leaves the head end bare for the pillow.
        bed.rounded(ProceduralTexture::Fabric, {0, 0.56f, 0.36f}, {1.66f, 0.08f, 1.36f}, 0.03f,
                    {0.28f, 0.42f, 0.75f, 1.0f});
        bed.solid({0, 0.35f, 0}, {1.76f, 0.7f, 2.24f});
        // The pillow lies at the head; its volume covers the floor on both sides of it.
        auto& pillow = bed.part("Pillow", MeshBuilder::roundedBox({0.95f, 0.16f, 0.42f}, 0.07f),
                                eng::Material::textured(ProceduralTexture::Fabric, {0.98f, 0.97f, 0.94f, 1.0f}),
                                {0, 0.66f, -0.75f}, glm::vec3(0.0f));
        // Measured from the pillow at (0, 0.66, -0.75), the volume is centred at (0, 1.06, -0.25)
        // in the bed's frame. It reaches 2.1 to each side while the bed ends at 0.88, so there is
        // room to stand on either side. As the volume belongs to the pillow, it moves along with
        // it.
        Piece::searchVolume(pillow, {0, 0.4f, 0.5f}, {4.2f, 2.0f, 2.8f});
    }
    {
        Piece stand(s, root, b, "Nightstand", {-4.1f, 0.0f, kBack + 0.35f}, 0.0f);
        stand.box(ProceduralTexture::Wood, {0, 0.27f, 0}, {0.5f, 0.54f, 0.44f}, kOak);
        stand.box(ProceduralTexture::None, {0, 0.32f, 0.225f}, {0.12f, 0.03f, 0.02f}, kSteel);
        stand.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.05f, 0.3f, 8), {0, 0.69f, 0}, kSteel);
        stand.mesh(ProceduralTexture::None, MeshBuilder::cone(0.16f, 0.2f, 12), {0, 0.9f, 0}, {0.95f, 0.85f, 0.6f, 1});
        stand.solid({0, 0.3f, 0}, {0.5f, 0.6f, 0.44f});
    }
    {
        // Faces west with its back to the middle wall: 0.4 from the wall line, less half the depth
        // of 0.6, leaves the 0.1 that is half the wall's thickness.
        Piece wardrobe(s, root, b, "Wardrobe", {kMiddleX - 0.4f, 0.0f, kBack + 1.1f}, -90.0f);
        wardrobe.box(ProceduralTexture::Wood, {0, 1.0f, 0}, {1.4f, 2.0f, 0.6f}, kOak);
        // The wardrobe is one closed block; this strip and the two handles only suggest doors,
        // standing just proud of the front at z 0.3.
        wardrobe.box(ProceduralTexture::None, {0, 1.0f, 0.305f}, {0.02f, 1.9f, 0.01f}, kWalnut);
        for (float x : {-0.08f, 0.08f})
            wardrobe.box(ProceduralTexture::None, {x, 1.05f, 0.32f}, {0.03f, 0.25f, 0.03f}, kSteel);
        wardrobe.solid({0, 1.0f, 0}, {1.4f, 2.0f, 0.6f});
    }
    {
        Piece rug(s, root, b, "BedroomRug", {-3.6f, 0.0f, -7.6f}, 0.0f);
        rug.mesh(ProceduralTexture::Fabric, MeshBuilder::plane(1.4f, 2.0f), {0, 0.03f, 0}, {0.55f, 0.70f, 0.52f, 1.0f});
    }
}

void kitchen(eng::Scene& s, eng::GameObject& root, MeshBatch& b) {
    {
        // A clock on the kitchen side of the hall wall.
        Piece clock(s, root, b, "KitchenClock", {1.8f, 1.9f, kHallZ - 0.13f}, 180.0f);
        // The 90 degrees about x tip the cylinder's axis from upright to pointing out of the wall.
        // Rim, face and hands then end at z 0.025, 0.04 and 0.05, each in front of the last.
        clock.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.22f, 0.05f, 20), {0, 0, 0}, {0.85f, 0.25f, 0.2f, 1},
                   {90, 0, 0});
        clock.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.18f, 0.02f, 20), {0, 0, 0.03f}, kWhite, {90, 0, 0});
        clock.box(ProceduralTexture::None, {0, 0.06f, 0.045f}, {0.02f, 0.13f, 0.01f}, kDark);
        clock.box(ProceduralTexture::None, {0.04f, 0, 0.045f}, {0.09f, 0.02f, 0.01f}, kDark, {0, 0, 0});
    }
    {
        // The fridge in the back-east corner; its door hinges on the right.
        Piece fridge(s, root, b, "Fridge", {kEast - 0.55f, 0.0f, kBack + 0.45f}, 0.0f);
        fridge.carcass(ProceduralTexture::None, {0.8f, 1.9f, 0.68f}, kWhite, 3, {0.80f, 0.86f, 0.90f, 1.0f});
        fridge.box(ProceduralTexture::None, {-0.15f, 1.05f, 0.0f}, {0.18f, 0.22f, 0.18f}, {0.9f, 0.5f, 0.2f, 1});
        fridge.box(ProceduralTexture::None, {0.12f, 0.56f, 0.0f}, {0.3f, 0.12f, 0.2f}, {0.4f, 0.7f, 0.3f, 1});
        std::vector<eng::MeshPart> door{
            {MeshBuilder::roundedBox({0.8f, 1.88f, 0.07f}, 0.03f), place({-0.4f, 0.95f, 0.035f}), kWhite},
            {MeshBuilder::box({0.04f, 0.6f, 0.05f}), place({-0.72f, 1.2f, 0.09f}), kSteel},
            {MeshBuilder::box({0.76f, 0.015f, 0.01f}), place({-0.4f, 1.35f, 0.075f}), {0.75f, 0.78f, 0.8f, 1}},
        };
        // The origin is the right front edge of the carcass at x 0.4, and the door's parts are
        // placed around x -0.4, so the closed door spans the front and a turn about y swings it on
        // that edge. The parts begin at z 0, which keeps the door in front of the carcass.
        meshObject(s, fridge.object(), "FridgeDoor", MeshBuilder::merge(door), eng::Material::color(glm::vec4(1.0f)),
                   {0.4f, 0.0f, 0.34f});
        fridge.solid({0, 0.95f, 0}, {0.8f, 1.9f, 0.7f});
        // Shifted to the left by 0.3, away from the corner, since the east wall leaves no room on
        // the right.
        Piece::searchVolume(fridge.object(), {-0.3f, 1.0f, 1.0f}, {2.0f, 2.0f, 1.8f});
    }
    {
        // Counter along the back wall: cabinets, worktop, sink and stove.
        Piece counter(s, root, b, "Counter", {3.6f, 0.0f, kBack + 0.42f}, 0.0f);
        // Full length of the counter. The base, worktop, tiles and collider follow it, but the six
        // door seams below use a fixed step of 0.83 that suits a length of 5.
        const float w = 5.0f;
        counter.box(ProceduralTexture::Wood, {0, 0.44f, 0}, {w, 0.88f, 0.6f}, {0.62f, 0.78f, 0.70f, 1.0f});
        counter.box(ProceduralTexture::None, {0, 0.05f, 0.26f}, {w, 0.1f, 0.04f}, kDark);
        for (int i = 0; i < 6; ++i) {
            const float x = -w * 0.5f + 0.42f + i * 0.83f;
            counter.box(ProceduralTexture::None, {x, 0.5f, 0.305f}, {0.02f, 0.7f, 0.01f}, {0.45f, 0.58f, 0.52f, 1});
            counter.box(ProceduralTexture::None, {x + 0.2f, 0.72f, 0.31f}, {0.14f, 0.03f, 0.03f}, kSteel);
        }
        // The worktop ends at y 0.925. Sink, stove and tiles are set against that height, so they
        // must move with it.
        counter.box(ProceduralTexture::None, {0, 0.9f, 0.02f}, {w + 0.04f, 0.05f, 0.66f}, {0.30f, 0.30f, 0.33f, 1});
        counter.box(ProceduralTexture::None, {-0.9f, 0.925f, 0.02f}, {0.7f, 0.01f, 0.42f}, kSteel);  // sink
        counter.box(ProceduralTexture::None, {-0.9f, 1.05f, -0.2f}, {0.05f, 0.25f, 0.05f}, kSteel);
        counter.box(ProceduralTexture::None, {1.2f, 0.93f, 0.02f}, {0.7f, 0.02f, 0.55f}, kDark);  // stove
        // The rings sit 0.17 and 0.15 either side of the stove's centre at (1.2, 0.02), and rest
        // on its top at 0.94.
        for (float x : {1.03f, 1.37f})
            for (float z : {-0.13f, 0.17f})
                counter.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.1f, 0.02f, 12), {x, 0.95f, z},
                             {0.35f, 0.33f, 0.32f, 1});
        counter.box(ProceduralTexture::Tiles, {0, 1.3f, -0.28f}, {w, 0.75f, 0.03f}, {0.75f, 0.88f, 0.92f, 1});
        // One collider for the whole run, as wide as the worktop with its overhang of 0.02 at each
        // end.
        counter.solid({0, 0.47f, 0}, {w + 0.04f, 0.95f, 0.66f});
    }
    {
        // The tall cupboard against the east wall; its door hinges on the left.
        Piece cupboard(s, root, b, "CupBoard", {kEast - 0.38f, 0.0f, -6.8f}, -90.0f);
        const glm::vec4 paint{0.78f, 0.55f, 0.36f, 1.0f};
        cupboard.carcass(ProceduralTexture::Wood, {1.0f, 2.0f, 0.56f}, paint, 3, {0.92f, 0.86f, 0.72f, 1});
        // One jar per shelf. The formula repeats the carcass spacing, height 2.0 over 3 + 1 gaps,
        // so shelves lie at 0.5, 1.0 and 1.5; the extra 0.1 lifts a jar of height 0.16 just clear
        // of the shelf's top. Keep both in step with the carcass call.
        for (int i = 0; i < 3; ++i)
            cupboard.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.08f, 0.16f, 10),
                          {-0.25f + i * 0.25f, 2.0f * (i + 1) / 4.0f + 0.1f, 0}, {0.85f, 0.25f + 0.2f * i, 0.2f, 1});
        std::vector<eng::MeshPart> door{
            {MeshBuilder::box({1.0f, 1.98f, 0.05f}), place({0.5f, 1.0f, 0.025f}), paint},
            {MeshBuilder::box({0.8f, 1.6f, 0.02f}), place({0.5f, 1.0f, 0.055f}), {0.86f, 0.64f, 0.44f, 1}},
            {MeshBuilder::sphere(0.035f, 8, 6), place({0.9f, 1.05f, 0.08f}), kSteel},
        };
        // Mirror image of the fridge door: the origin is the left front edge at x -0.5 and the
        // parts are centred at +0.5, so it turns the opposite way to open.
        meshObject(s, cupboard.object(), "CupBoardDoor", MeshBuilder::merge(door), wood(glm::vec4(1.0f)),
                   {-0.5f, 0.0f, 0.28f});
        cupboard.solid({0, 1.0f, 0}, {1.0f, 2.0f, 0.58f});
        Piece::searchVolume(cupboard.object(), {0, 1.0f, 0.95f}, {1.8f, 2.0f, 1.8f});
    }
    {
        Piece table(s, root, b, "KitchenTable", {3.4f, 0.0f, -7.1f}, 0.0f);
        table.rounded(ProceduralTexture::Wood, {0, 0.75f, 0}, {1.4f, 0.06f, 0.9f}, 0.02f, kOak);
        // Legs of 0.72 reach exactly the underside of the top, 0.75 less half of 0.06.
        table.legs({0, 0, 0}, 1.3f, 0.8f, 0.72f, 0.06f, kOak);
        table.mesh(ProceduralTexture::None, MeshBuilder::cylinder(0.18f, 0.05f, 14), {0.1f, 0.8f, 0}, kWhite);
        table.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.07f, 8, 6), {0.05f, 0.86f, 0.03f},
                   {0.9f, 0.2f, 0.15f, 1});
        table.mesh(ProceduralTexture::None, MeshBuilder::sphere(0.07f, 8, 6), {0.16f, 0.86f, -0.03f},
                   {0.95f, 0.75f, 0.2f, 1});
        table.solid({0, 0.4f, 0}, {1.4f, 0.8f, 0.9f});
    }
    for (int i = 0; i < 2; ++i) {
        // Chair 0 stands west of the table at x 2.35 with yaw -90, chair 1 east of it at x 4.45
        // with yaw 90. The backrest is at local +Z, so these turns put it on the side away from
        // the table.
        const float side = i ? 1.0f : -1.0f;
        Piece chair(s, root, b, "KitchenChair" + std::to_string(i), {3.4f + side * 1.05f, 0.0f, -7.1f}, side * 90.0f);
        chair.box(ProceduralTexture::Wood, {0, 0.45f, 0}, {0.45f, 0.05f, 0.45f}, kWalnut);
        chair.legs({0, 0, 0}, 0.42f, 0.42f, 0.43f, 0.04f, kWalnut);
        chair.box(ProceduralTexture::Wood, {0, 0.72f, 0.2f}, {0.42f, 0.5f, 0.04f}, kWalnut);
        chair.solid({0, 0.48f, 0}, {0.46f, 0.96f, 0.46f});
    }
}

}  // namespace

// The root stays at the origin, so the layout's coordinates serve directly as local positions.
// This has to run before buildNavigation, which builds its mesh from what is in the scene.
void buildFurniture(eng::Scene& s) {
    auto& root = s.create("Furniture");
    // Furniture blocks agents; its tops are never walked on.
    root.addComponent<eng::NavMeshModifier>().mode = eng::NavMeshModifier::Mode::Obstacle;
    MeshBatch batch;
    livingRoom(s, root, batch);
    bedroom(s, root, batch);
    kitchen(s, root, batch);
    // Must come after the rooms and use the same root, because the parts were placed in its frame.
    // The batch is local, so without this call the static furniture would have colliders but no
    // visible mesh.
    batch.emit(s, root, "Furniture");
}

}  // namespace house
