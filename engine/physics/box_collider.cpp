/*
 * Copies the box's fields into a ColliderShape, and compares them with a given one exactly,
 * without tolerance.
 */
#include "engine/physics/box_collider.h"

namespace eng {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

bool BoxCollider::hasShape(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::Box && s.center == center.get() && s.size == size.get();
}

}  // namespace eng
