/*
 * Turns meshes and placements into scene objects for the house builders. A batch gathers parts by
 * surface and texture scale, each with its own transform and colour, until emit merges each group
 * into one rendered object under a parent; nothing gathered is drawn before that. Parts that must
 * move on their own bypass the batch and become separate objects, their mesh shifted so that the
 * object's origin is the hinge. One placement helper builds the matrices for both, so they share a
 * rotation convention.
 */
#include "content/house_kit.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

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
    // None breaks out of the switch and ends here, as would an enumerator added without a case.
    return "Plain";
}

}  // namespace

// The matrix scales first, then rotates, then moves, so the scale follows the part's own axes and
// the position is not turned by the angles.
glm::mat4 place(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(eng::Transform::fromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

void MeshBatch::add(eng::ProceduralTexture surface, std::shared_ptr<const eng::Mesh> mesh, const glm::mat4& transform,
                    glm::vec4 color, float textureScale) {
    parts_[{surface, textureScale}].push_back({std::move(mesh), transform, color});
}

void MeshBatch::box(eng::ProceduralTexture surface, glm::vec3 center, glm::vec3 size, glm::vec4 color,
                    glm::vec3 eulerDegrees) {
    add(surface, eng::MeshBuilder::box(size), place(center, eulerDegrees), color);
}

// The new objects keep their default transform, so the part transforms are read in the parent's
// frame. Pass the parent those transforms were computed for.
void MeshBatch::emit(eng::Scene& s, eng::GameObject& parent, const std::string& prefix) {
    int n = 0;
    for (auto& [key, parts] : parts_) {
        // The same surface may come at several texture scales: keep the names apart.
        std::string name = prefix + surfaceName(key.surface);
        // The counter runs across all surfaces, not per surface, and scale 1 stays unnumbered:
        // with prefix "Furniture", Wood at scale 1 gives "FurnitureWood", and the first group at
        // another scale gets a 1 on its name.
        if (key.scale != 1.0f) name += std::to_string(++n);
        auto& go = s.create(name, &parent);
        go.addComponent<eng::MeshRenderer>(eng::MeshBuilder::merge(parts),
                                           eng::Material::textured(key.surface, glm::vec4(1.0f), key.scale));
    }
    // Emptied so that a second emit does not build the same parts again.
    parts_.clear();
}

size_t MeshBatch::partCount() const {
    size_t n = 0;
    for (auto& [key, parts] : parts_) n += parts.size();
    return n;
}

// Bakes the offset into the vertices. A limb shifted by -0.26 in y hangs below its object's
// origin, so rotating the object swings it from the joint.
std::shared_ptr<eng::Mesh> pivoted(const std::shared_ptr<const eng::Mesh>& mesh, glm::vec3 offsetFromPivot) {
    return eng::MeshBuilder::merge({{mesh, place(offsetFromPivot), glm::vec4(1.0f)}});
}

// The triangle stands in the YZ plane with the middle of its base at the origin, and the thickness
// is centred on x. All three sizes must be non-zero, or a face has no normal to compute.
std::shared_ptr<eng::Mesh> gablePrism(float base, float height, float thickness) {
    auto m = std::make_shared<eng::Mesh>();
    const float hx = thickness * 0.5f, hz = base * 0.5f;
    // Flat shading: every face has its own vertices. UVs in metres across the face.
    auto face = [&](std::vector<glm::vec3> corners, std::vector<glm::vec2> uv) {
        // The first three corners set the normal, so corners must be listed counter-clockwise seen
        // from outside.
        const glm::vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
        const auto first = static_cast<uint32_t>(m->positions.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            m->positions.push_back(corners[i]);
            m->normals.push_back(n);
            m->uvs.push_back(uv[i]);
            m->colors.push_back(glm::vec4(1.0f));
        }
        // A fan from the first corner: four corners give triangles 0-1-2 and 0-2-3.
        for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
            m->indices.push_back(first);
            m->indices.push_back(first + i);
            m->indices.push_back(first + i + 1);
        }
    };
    const glm::vec3 a{0, 0, hz}, b{0, 0, -hz}, apex{0, height, 0};
    const glm::vec3 px{hx, 0, 0};
    // Length of the sloping side, so its texture is not stretched: base 6 and height 4 give 5.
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

// The object stays at its parent's origin; placement comes from the part transforms alone.
eng::GameObject& mergedObject(eng::Scene& s, eng::GameObject& parent, const std::string& name,
                              const std::vector<eng::MeshPart>& parts, eng::Material material) {
    auto& go = s.create(name, &parent);
    go.addComponent<eng::MeshRenderer>(eng::MeshBuilder::merge(parts), material);
    return go;
}

// Only a collider, with no renderer, so the box blocks but is not seen.
eng::GameObject& solidBox(eng::Scene& s, eng::GameObject& parent, const std::string& name, glm::vec3 center,
                          glm::vec3 size) {
    auto& go = s.create(name, &parent);
    go.transform().setLocalPosition(center);
    go.addComponent<eng::BoxCollider>().size = size;
    return go;
}

}  // namespace house
