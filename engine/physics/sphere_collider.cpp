/*
 * Describes the sphere for the shape builder and compares a description with the current fields,
 * leaving scale out of both.
 */
#include "engine/physics/sphere_collider.h"

namespace eng {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

bool SphereCollider::hasShape(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::Sphere && s.center == center.get() && s.radius == radius;
}

}  // namespace eng
