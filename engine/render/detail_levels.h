#pragma once
// DetailLevels: a figure drawn with coarser meshes and fewer shadows the further it stands from
// the drawing camera, so that a crowd of moving figures costs little more than one. Each part
// names the renderer that draws it, its detailed and its coarse mesh, and whether it casts a
// shadow at each level. Three levels, by the distance from the camera to the object:
//   near  (closer than farFrom)               detailed meshes, their own shadows
//   far   (from farFrom to shadowsTo)         coarse meshes; a part with a shadow stand-in casts
//                                             that (a few boxes' worth of triangles), the others
//                                             their own
//   bare  (beyond shadowsTo, when it is > 0)  coarse meshes, no shadows at all
// A figure goes back to a nearer level only a metre inside the boundary, so one walking along a
// boundary does not flicker between two. At any level, a figure whose shadow cannot fall inside
// the camera's view (behind the camera, with the sun throwing its shadow away from the view)
// casts none, since nobody would see it. Nothing changes in headless runs or without a camera.
#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {

class DetailLevels : public Component {
    ENG_COMPONENT(DetailLevels)
public:
    enum class Level { Near, Far, Bare };

    struct Part {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<const Mesh> detailed, coarse;
        // Cast in place of `coarse` at the far level, when set. It should cover the coarse mesh
        // and lie within its bounds (MeshBuilder::fitted makes one so), since the renderer culls
        // the shadow by the mesh drawn.
        std::shared_ptr<const Mesh> farShadowMesh;
        bool nearShadow = true, farShadow = true;
    };

    float farFrom = 12.0f;   // metres: the coarse meshes from here on
    float shadowsTo = 0.0f;  // metres: no shadows from here on (0: shadows at every distance)

    // `renderer` draws `detailed` near and `coarse` further away (the detailed one when null);
    // at the far level its shadow is `farShadowMesh`'s when that is set.
    void add(MeshRenderer& renderer, std::shared_ptr<const Mesh> detailed, std::shared_ptr<const Mesh> coarse,
             bool nearShadow = true, bool farShadow = true, std::shared_ptr<const Mesh> farShadowMesh = nullptr);
    const std::vector<Part>& parts() const { return parts_; }

    // The level for a camera `distance` metres away, coming from `from` (for the hysteresis).
    Level levelAt(float distance, Level from) const;
    Level level() const { return level_; }
    // Whether the figure's shadow was found able to show in the camera's view at the last late
    // update (true until one has run).
    bool shadowInView() const { return shadowInView_; }
    // Puts every part's renderer in the state of `level` (no shadows while shadowInView() is false).
    void apply(Level level);

    void lateUpdate() override;

private:
    bool shadowMayShow(const glm::mat4& viewProjection) const;

    std::vector<Part> parts_;
    Level level_ = Level::Near;
    bool shadowInView_ = true;
};

}  // namespace eng
