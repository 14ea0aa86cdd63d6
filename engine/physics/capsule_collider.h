#pragma once
#include "engine/physics/collider.h"

namespace eng {

// A capsule along one local axis; `height` is end to end, caps included.
class CapsuleCollider : public Collider {
    ENG_COMPONENT(CapsuleCollider)
public:
    ShapeField<float> radius = 0.5f;
    ShapeField<float> height = 2.0f;
    ShapeField<int> direction = 1;  // 0 x, 1 y, 2 z
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override;
};

}  // namespace eng
