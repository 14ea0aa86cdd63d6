#pragma once
// Turns a collider's description into a Bullet shape at the object's world scale.
#include <btBulletCollisionCommon.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

// The shape centred on the collider's own origin (its `center` is applied by the caller).
// Mesh data the shape points into is appended to `meshStore`. nullptr for an empty mesh.
std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& desc, glm::vec3 scale,
                                             std::vector<std::unique_ptr<btStridingMeshInterface>>& meshStore);

}  // namespace eng
