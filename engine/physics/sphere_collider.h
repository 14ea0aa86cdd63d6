#pragma once
#include "engine/physics/collider.h"

namespace eng {

// A sphere; under a non-uniform scale the largest axis scale is used.
class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider)
public:
    ShapeField<float> radius = 0.5f;
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override;
};

}  // namespace eng
