/*
 * Turns the capsule's fields into a ColliderShape and checks a given one against them.
 */
#include "engine/physics/capsule_collider.h"

namespace eng {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = direction;
    return s;
}

// Must compare every field shape() fills in; one left out could change unnoticed.
bool CapsuleCollider::hasShape(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::Capsule && s.center == center.get() && s.radius == radius &&
           s.height == height && s.axis == direction;
}

}  // namespace eng
