#pragma once
#include <glm/glm.hpp>

namespace eng {

// A half-line in world space; `direction` is unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, -1};
    glm::vec3 pointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
