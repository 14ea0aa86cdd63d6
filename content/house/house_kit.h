#pragma once
// Building blocks of the house scene: a batch that merges static meshes per surface so the
// renderer draws a few dozen items instead of hundreds, and helpers for placing meshes and
// colliders. Everything that never moves goes through a batch; what later moves (drawers,
// doors, lids, characters) gets its own renderer.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace house {

// A placement: position, Euler angles in degrees (the Transform's convention) and scale.
glm::mat4 place(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));

// Static meshes collected per surface texture, each part tinted by its own colour, merged into
// one renderer per surface by emit().
class MeshBatch {
public:
    void add(eng::ProceduralTexture surface, std::shared_ptr<const eng::Mesh> mesh, const glm::mat4& transform,
             glm::vec4 color, float textureScale = 1.0f);
    // A box of full size `size` centred at `center`.
    void box(eng::ProceduralTexture surface, glm::vec3 center, glm::vec3 size, glm::vec4 color,
             glm::vec3 eulerDegrees = glm::vec3(0.0f));
    // One object per surface under `parent`, named `prefix` + the surface.
    void emit(eng::Scene& s, eng::GameObject& parent, const std::string& prefix);
    size_t partCount() const;

private:
    struct Key {
        eng::ProceduralTexture surface;
        float scale;
        bool operator<(const Key& o) const { return surface != o.surface ? surface < o.surface : scale < o.scale; }
    };
    std::map<Key, std::vector<eng::MeshPart>> parts_;
};

// A mesh whose origin is moved to `pivot` (in the mesh's own units): for doors and limbs that
// turn about a hinge or a joint rather than their centre.
std::shared_ptr<eng::Mesh> pivoted(const std::shared_ptr<const eng::Mesh>& mesh, glm::vec3 offsetFromPivot);

// A child object carrying a mesh renderer.
eng::GameObject& meshObject(eng::Scene& s, eng::GameObject& parent, const std::string& name,
                            std::shared_ptr<const eng::Mesh> mesh, eng::Material material, glm::vec3 localPosition,
                            glm::vec3 localEuler = glm::vec3(0.0f));

// A triangular prism for a gable end: the triangle stands in the YZ plane with its base (width
// `base` along Z) at y = 0 and its apex `height` above, extruded `thickness` along X, centred.
std::shared_ptr<eng::Mesh> gablePrism(float base, float height, float thickness);

// One renderer of several parts that share a material other than the batches' (glass, glowing
// bulbs).
eng::GameObject& mergedObject(eng::Scene& s, eng::GameObject& parent, const std::string& name,
                              const std::vector<eng::MeshPart>& parts, eng::Material material);

// A solid box collider on a new child object, centred at `center` in the parent's space.
eng::GameObject& solidBox(eng::Scene& s, eng::GameObject& parent, const std::string& name, glm::vec3 center,
                          glm::vec3 size);

// How a van looks: body paint, the side stripe, the thin line above it, and the sausage sign.
struct VanLook {
    glm::vec4 paint{0.97f, 0.94f, 0.86f, 1.0f};
    glm::vec4 stripe{0.86f, 0.25f, 0.16f, 1.0f};
    glm::vec4 accent{0.96f, 0.76f, 0.2f, 1.0f};
    bool sausageOnRoof = true;
};
// Builds a van under `van` (placed by the caller; 5.4 x 3.2 x 2.2 m, cab towards local +X): its
// batched body, the rear doors "LeftDoor" and "RightDoor" hinged at the outer rear corners, two
// stacked box colliders and a navigation obstacle.
void buildVan(eng::Scene& s, eng::GameObject& van, const VanLook& look);

}  // namespace house
