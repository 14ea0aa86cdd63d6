#pragma once
#include <glm/glm.hpp>

namespace eng {

class Collider;
class GameObject;
class Component;

// The nearest thing a ray met. `gameObject` is valid until that object is destroyed.
struct RaycastHit {
    GameObject* gameObject = nullptr;
    // The collider hit, or nullptr when it was a character capsule.
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Whether queries report trigger volumes.
enum class QueryTriggers { Ignore, Collide };

}  // namespace eng
