/*
 * Describes a mesh collider by its centre and its shared mesh pointer, so hasShape notices a
 * different mesh by identity and reads no vertices.
 */
#include "engine/physics/mesh_collider.h"

namespace eng {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center;
    s.mesh = mesh;
    return s;
}

bool MeshCollider::hasShape(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::Mesh && s.center == center.get() && s.mesh == mesh.get();
}

}  // namespace eng
