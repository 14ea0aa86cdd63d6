#pragma once
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/triangle_mesh.h"

namespace eng {

// Static triangle geometry (walls, floors, stairs). On an object with a dynamic rigid body it
// is left out of the simulation (logged): moving bodies need convex shapes.
class MeshCollider : public Collider {
    ENG_COMPONENT(MeshCollider)
public:
    ShapeField<std::shared_ptr<const TriangleMesh>> mesh;
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override;
};

}  // namespace eng
