#pragma once
// Physics: shorthand for the current engine's PhysicsWorld, for game code.
// Without a physics world queries find nothing (and the first one logs why).
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/physics_world.h"

namespace eng {

struct Physics {
    static constexpr unsigned kDefaultRaycastLayers = PhysicsWorld::kDefaultRaycastLayers;
    static constexpr unsigned kAllLayers = PhysicsWorld::kAllLayers;

    static bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                        unsigned layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<GameObject*> overlapSphere(glm::vec3 center, float radius, unsigned layerMask = kAllLayers,
                                                  QueryTriggers triggers = QueryTriggers::Ignore);
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
};

}  // namespace eng
