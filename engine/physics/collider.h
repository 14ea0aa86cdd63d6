#pragma once
// Collider: the shape an object has for physics, ray casts and trigger volumes.
// A collider joins the physics world while it is enabled and its object is active in the
// hierarchy. Its fields may be set right after addComponent: the world builds the shape at its
// next step or query, and rebuilds it when the fields (or the object's scale) change.
// Sizes are in the object's local units (scaled by the transform); `center` is local too.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace eng {

struct TriangleMesh;

// What the world needs to know to build a collider's shape; compared to notice edits.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};                      // box: full extents
    float radius = 0.5f;                       // sphere, capsule
    float height = 2.0f;                       // capsule: end to end, caps included
    int axis = 1;                              // capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const TriangleMesh> mesh;  // mesh: shared, never edited once given
    bool operator==(const ColliderShape& o) const {
        return kind == o.kind && center == o.center && size == o.size && radius == o.radius && height == o.height &&
               axis == o.axis && mesh == o.mesh;
    }
};

// Edits of any collider's shape fields so far: a clock that only counts up.
inline uint64_t colliderFieldEdits = 0;

// A collider's shape field: it reads as its value, and each assignment that changes the value
// ticks colliderFieldEdits. The physics world compares colliders with what it built only when
// that clock moved, so still colliders cost it nothing.
template <class T>
class ShapeField {
public:
    ShapeField(const T& value = T{}) : value_(value) {}
    ShapeField(const ShapeField& other) : value_(other.value_) {}
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            ++colliderFieldEdits;
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T value_;
};

class Collider : public Component {
public:
    // A trigger volume reports enter/stay/exit and does not block anything.
    ShapeField<bool> isTrigger = false;
    ShapeField<glm::vec3> center{glm::vec3(0.0f)};

    virtual ColliderShape shape() const = 0;
    // Whether shape() would give `s` now: the world asks this of every collider each step, so
    // it compares the fields in place instead of making a shape.
    virtual bool hasShape(const ColliderShape& s) const = 0;
    // Appends the shape's surface as world-space triangles (navigation building, debug views).
    void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;
    // The world-space centre of the shape.
    glm::vec3 worldCenter() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
