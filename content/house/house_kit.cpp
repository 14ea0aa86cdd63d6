/*
 * Makes scene objects out of simple mesh parts. MeshBatch collects parts by surface and texture
 * scale, and emit merges each group into one static object, so nothing that moves may go into a
 * batch. The free functions make single objects, bare colliders and a gable shape. buildVan
 * combines them: the body goes through a batch, while the rear doors are objects of their own so
 * that they can turn.
 */
#include "content/house/house_kit.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/nav_mesh_modifier.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace house {
namespace {

const char* surfaceName(eng::ProceduralTexture t) {
    switch (t) {
        case eng::ProceduralTexture::Wood:
            return "Wood";
        case eng::ProceduralTexture::Tiles:
            return "Tiles";
        case eng::ProceduralTexture::Grass:
            return "Grass";
        case eng::ProceduralTexture::Brick:
            return "Brick";
        case eng::ProceduralTexture::Fabric:
            return "Fabric";
        case eng::ProceduralTexture::None:
            break;
    }
    return "Plain";
}

}  // namespace

// The matrix scales first, then rotates, then moves, so `scale` works along the mesh's own axes
// and `position` is not affected by the other two.
glm::mat4 place(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(eng::Transform::fromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

void MeshBatch::add(eng::ProceduralTexture surface, std::shared_ptr<const eng::Mesh> mesh, const glm::mat4& transform,
                    glm::vec4 color, float textureScale) {
    // The texture scale is part of the key because it belongs to the material, and each emitted
    // object has one material. Colour is stored per part, so parts of different colours can share
    // a group.
    parts_[{surface, textureScale}].push_back({std::move(mesh), transform, color});
}

void MeshBatch::box(eng::ProceduralTexture surface, glm::vec3 center, glm::vec3 size, glm::vec4 color,
                    glm::vec3 eulerDegrees) {
    add(surface, eng::MeshBuilder::box(size), place(center, eulerDegrees), color);
}

void MeshBatch::emit(eng::Scene& s, eng::GameObject& parent, const std::string& prefix) {
    int n = 0;
    for (auto& [key, parts] : parts_) {
        // The same surface may come at several texture scales: keep the names apart.
        std::string name = prefix + surfaceName(key.surface);
        // The number counts across surfaces, and scale 1 goes without: Wood at scales 1 and 0.5
        // alone gives "Wood" and "Wood1" after the prefix.
        if (key.scale != 1.0f) name += std::to_string(++n);
        auto& go = s.create(name, &parent);
        // The material is plain white so that it does not tint the colours the parts bring along.
        auto& r = go.addComponent<eng::MeshRenderer>(eng::MeshBuilder::merge(parts),
                                                     eng::Material::textured(key.surface, glm::vec4(1.0f), key.scale));
        r.isStatic = true;  // batches hold what never moves: its lamp light is baked
    }
    // Emptying the batch lets it be filled again; a second emit straight after makes no objects.
    parts_.clear();
}

size_t MeshBatch::partCount() const {
    size_t n = 0;
    for (auto& [key, parts] : parts_) n += parts.size();
    return n;
}

// Writes the offset into the vertices, so the object's origin becomes the pivot and turning the
// object swings the mesh round it. A door 1 m wide, centred on its origin and moved by 0.5 along
// x, then reaches from 0 to 1 and hinges at its edge.
std::shared_ptr<eng::Mesh> pivoted(const std::shared_ptr<const eng::Mesh>& mesh, glm::vec3 offsetFromPivot) {
    return eng::MeshBuilder::merge({{mesh, place(offsetFromPivot), glm::vec4(1.0f)}});
}

// The triangle stands in the YZ plane with its base centred on the origin at y = 0, and
// `thickness` runs along X, half to each side.
std::shared_ptr<eng::Mesh> gablePrism(float base, float height, float thickness) {
    auto m = std::make_shared<eng::Mesh>();
    const float hx = thickness * 0.5f, hz = base * 0.5f;
    // Flat shading: every face has its own vertices. UVs in metres across the face.
    auto face = [&](std::vector<glm::vec3> corners, std::vector<glm::vec2> uv) {
        // The normal comes from the first three corners, so they must run counter-clockwise seen
        // from outside; the reverse order would turn the face inward.
        const glm::vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
        const auto first = static_cast<uint32_t>(m->positions.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            m->positions.push_back(corners[i]);
            m->normals.push_back(n);
            m->uvs.push_back(uv[i]);
            m->colors.push_back(glm::vec4(1.0f));
        }
        // A fan from the first corner, which needs a convex face: four corners give the triangles
        // 0-1-2 and 0-2-3.
        for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
            m->indices.push_back(first);
            m->indices.push_back(first + i);
            m->indices.push_back(first + i + 1);
        }
    };
    const glm::vec3 a{0, 0, hz}, b{0, 0, -hz}, apex{0, height, 0};
    const glm::vec3 px{hx, 0, 0};
    // The sloping sides use their true length for the UVs, so a texture is not stretched on them:
    // base 6 and height 4 give sqrt(9 + 16) = 5.
    const float slope = std::sqrt(hz * hz + height * height);
    face({a + px, b + px, apex + px}, {{hz, 0}, {-hz, 0}, {0, height}});  // +X side
    face({b - px, a - px, apex - px}, {{-hz, 0}, {hz, 0}, {0, height}});  // -X side
    face({a - px, a + px, apex + px, apex - px}, {{0, 0}, {thickness, 0}, {thickness, slope}, {0, slope}});
    face({b + px, b - px, apex - px, apex + px}, {{0, 0}, {thickness, 0}, {thickness, slope}, {0, slope}});
    face({a - px, b - px, b + px, a + px}, {{0, 0}, {base, 0}, {base, thickness}, {0, thickness}});  // bottom
    m->finish();
    return m;
}

eng::GameObject& meshObject(eng::Scene& s, eng::GameObject& parent, const std::string& name,
                            std::shared_ptr<const eng::Mesh> mesh, eng::Material material, glm::vec3 localPosition,
                            glm::vec3 localEuler) {
    auto& go = s.create(name, &parent);
    go.transform().setLocalPosition(localPosition);
    go.transform().setLocalEulerAngles(localEuler);
    go.addComponent<eng::MeshRenderer>(std::move(mesh), material);
    return go;
}

// The object is left at the parent's origin, so the parts' transforms are read in the parent's
// frame.
eng::GameObject& mergedObject(eng::Scene& s, eng::GameObject& parent, const std::string& name,
                              const std::vector<eng::MeshPart>& parts, eng::Material material) {
    auto& go = s.create(name, &parent);
    go.addComponent<eng::MeshRenderer>(eng::MeshBuilder::merge(parts), material);
    return go;
}

// Gets no renderer, so it is a collider that draws nothing. The size goes on the collider and not
// into the transform's scale.
eng::GameObject& solidBox(eng::Scene& s, eng::GameObject& parent, const std::string& name, glm::vec3 center,
                          glm::vec3 size) {
    auto& go = s.create(name, &parent);
    go.transform().setLocalPosition(center);
    go.addComponent<eng::BoxCollider>().size = size;
    return go;
}

// A van, 5.4 m long: a tall cargo box with the cab in front (+X), windows, four wheels, maybe a
// sausage on the roof, and two rear doors hinged at the back corners so they can swing open.
void buildVan(eng::Scene& s, eng::GameObject& go, const VanLook& look) {
    // The body is batched under the van's own object, so hiding the van hides all of it.
    MeshBatch b;
    const glm::vec4 paint = look.paint, stripe = look.stripe;
    const glm::vec4 glass{0.18f, 0.26f, 0.36f, 1.0f}, tyre{0.10f, 0.10f, 0.11f, 1.0f}, chrome{0.78f, 0.80f, 0.82f, 1};
    auto add = [&](std::shared_ptr<const eng::Mesh> m, glm::vec3 c, glm::vec4 color, glm::vec3 e = glm::vec3(0)) {
        b.add(eng::ProceduralTexture::None, std::move(m), place(c, e), color);
    };
    const float half = 1.05f;                                                                     // half the width
    add(eng::MeshBuilder::roundedBox({3.7f, 2.0f, 2 * half}, 0.12f), {-0.75f, 1.45f, 0}, paint);  // cargo box
    add(eng::MeshBuilder::roundedBox({1.5f, 1.45f, 2 * half - 0.04f}, 0.18f), {1.8f, 1.12f, 0}, paint);  // cab
    add(eng::MeshBuilder::roundedBox({0.5f, 0.55f, 2 * half - 0.08f}, 0.12f), {2.5f, 0.72f, 0}, paint);  // bonnet
    add(eng::MeshBuilder::box({5.25f, 0.18f, 2 * half + 0.02f}), {0.05f, 0.55f, 0}, {0.3f, 0.3f, 0.32f, 1});
    // The strips are centred 5 mm outside the body's side and are 1 cm thick, so their inner face
    // touches it at 1.05 and their outer face lies clear at 1.06, where it does not flicker
    // against the paint.
    for (float z : {-half - 0.005f, half + 0.005f}) {
        add(eng::MeshBuilder::box({3.6f, 0.28f, 0.01f}), {-0.75f, 1.2f, z}, stripe);
        add(eng::MeshBuilder::box({3.6f, 0.08f, 0.01f}), {-0.75f, 1.45f, z}, look.accent);
        add(eng::MeshBuilder::box({0.9f, 0.55f, 0.02f}), {1.85f, 1.5f, z}, glass);  // cab side window
        for (float x : {-1.8f, 1.75f}) {
            // Pulls the wheel in from the side, whichever side it is: 1.055 - 0.12 = 0.935. A tyre
            // 0.3 wide then ends at 1.085, just proud of the body, and the 0.32 hub shows 1 cm
            // beyond it.
            const float wz = z > 0 ? z - 0.12f : z + 0.12f;
            add(eng::MeshBuilder::cylinder(0.42f, 0.3f, 16), {x, 0.42f, wz}, tyre, {90, 0, 0});
            add(eng::MeshBuilder::cylinder(0.2f, 0.32f, 12), {x, 0.42f, wz}, chrome, {90, 0, 0});
        }
    }
    add(eng::MeshBuilder::box({0.04f, 0.6f, 2 * half - 0.3f}), {2.5f, 1.5f, 0}, glass, {0, 0, -18});  // windscreen
    for (float z : {-0.7f, 0.7f}) {
        add(eng::MeshBuilder::sphere(0.11f, 8, 6), {2.76f, 0.85f, z}, {1.0f, 0.97f, 0.8f, 1});
        add(eng::MeshBuilder::box({0.1f, 0.12f, 0.06f}), {-2.63f, 0.8f, z * 1.25f}, {0.85f, 0.1f, 0.08f, 1});
    }
    add(eng::MeshBuilder::box({0.1f, 0.16f, 2 * half}), {2.78f, 0.55f, 0}, chrome);  // bumper
    // The sausage on the roof, with a line of mustard.
    if (look.sausageOnRoof) {
        add(eng::MeshBuilder::capsule(0.32f, 3.0f, 14, 6), {-0.75f, 2.8f, 0}, {0.78f, 0.33f, 0.20f, 1}, {0, 0, 90});
        add(eng::MeshBuilder::capsule(0.06f, 2.4f, 8, 4), {-0.75f, 3.1f, 0}, {0.98f, 0.80f, 0.15f, 1}, {0, 0, 90});
        for (float x : {-1.6f, 0.1f}) add(eng::MeshBuilder::box({0.1f, 0.3f, 0.1f}), {x, 2.5f, 0}, chrome);
    }
    // Rear doors at the back (-X), each hinged at its outer corner.
    for (int side : {-1, 1}) {
        // The parts are laid out from the hinge, with -side pointing to the middle of the van. For
        // side 1 the hinge is at z = 1.05 and the panel's centre 0.525 inward, so it covers 0 to
        // 1.05 and meets the other door at 0.
        std::vector<eng::MeshPart> parts{
            {eng::MeshBuilder::box({0.05f, 1.9f, half}), place({0, 0, -side * half * 0.5f}), paint},
            {eng::MeshBuilder::box({0.02f, 0.5f, half - 0.25f}), place({-0.035f, 0.4f, -side * half * 0.5f}), glass},
            {eng::MeshBuilder::box({0.02f, 0.26f, half}), place({-0.035f, -0.25f, -side * half * 0.5f}), stripe},
            {eng::MeshBuilder::box({0.06f, 0.04f, 0.2f}), place({-0.05f, 0.0f, -side * 0.15f}), chrome},
        };
        meshObject(s, go, side < 0 ? "LeftDoor" : "RightDoor", eng::MeshBuilder::merge(parts),
                   eng::Material::color(glm::vec4(1.0f)), {-2.63f, 1.45f, side * half});
    }
    // Two stacked boxes: the navigation mesh sees a box as its surfaces, and one this tall would
    // leave head room under its top for agents to walk through the van.
    for (float y0 : {0.0f, 1.3f}) {
        auto& box = go.addComponent<eng::BoxCollider>();
        // The centre is half a box above y0, so the two cover 0 to 1.3 and 1.3 to 2.6 without a
        // gap.
        box.center = {0.0f, y0 + 0.65f, 0.0f};
        box.size = {5.4f, 1.3f, 2.2f};
    }
    go.addComponent<eng::NavMeshModifier>().mode = eng::NavMeshModifier::Mode::Obstacle;
    // Until this call the body exists just as parts in the batch; without it the van would have
    // doors and colliders but no visible body.
    b.emit(s, go, "Body");
}

}  // namespace house
