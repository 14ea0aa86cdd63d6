/*
 * Forwards on and off to the current mesh, which keeps the blocked state; with no mesh, switching
 * does nothing and blocking() is false.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/nav/nav_mesh.h"

namespace eng {

bool NavMeshObstacle::blocking() const {
    const NavMesh* mesh = NavMesh::current();
    return mesh && mesh->isBlocked(*this);
}

void NavMeshObstacle::onEnable() {
    if (NavMesh* mesh = NavMesh::current()) mesh->setBlocked(*this, true);
}

void NavMeshObstacle::onDisable() {
    if (NavMesh* mesh = NavMesh::current()) mesh->setBlocked(*this, false);
}

}  // namespace eng
