#pragma once
#include "engine/physics/collider.h"

namespace eng {

// An oriented box; `size` is the full extent on each local axis.
class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider)
public:
    ShapeField<glm::vec3> size{glm::vec3(1.0f)};
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override;
};

}  // namespace eng
