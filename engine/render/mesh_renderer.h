#pragma once
// Draws a mesh at its object's transform with a material. Holds CPU data only; the renderer
// makes the GL buffers the first time it draws the mesh.
#include <cstdint>
#include <memory>

#include "engine/render/instance_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace eng {

class MeshRenderer : public Component, public InstanceList<MeshRenderer> {
    ENG_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> m, Material mat) : mesh(std::move(m)), material(mat) {}

    std::shared_ptr<const Mesh> mesh;
    Material material;
    bool castShadows = true;
    // Drawn into the shadow map in place of `mesh` when set: a coarse stand-in for a far figure's
    // part, whose shadow needs none of the part's detail. It should cover the part, since the
    // renderer culls the shadow by the mesh's bounds.
    std::shared_ptr<const Mesh> shadowMesh;
    // Never moves in play (the house's walls, floors and fittings): while it stands still the
    // renderer works out its ambient and lamp light once, into its vertices, and lights only the
    // sun per pixel. Something marked so that moves anyway is lit per pixel until it rests.
    bool isStatic = false;

    // World-space bounding sphere (centre, radius), for culling.
    glm::vec4 worldBoundingSphere() const;

    // The renderer's note of where this was last drawn, to tell still geometry (whose shadows it
    // keeps) from moving geometry (whose shadows it redraws). Not for game code.
    struct Motion {
        glm::mat4 lastWorld{0.0f};
        uint64_t movedFrame = 0;  // the last frame whose world matrix differed from the one before
        bool seen = false;
    };
    Motion motion;
};

}  // namespace eng
