#pragma once
// NavMeshObstacle: a box of floor that agents may not walk through while the obstacle is on (its
// component enabled and its object active), and may again once it is off: a door that re-routes
// agents while it is shut. Paths found while it is on go round it; agents whose path crosses it
// when it comes on find another way, or stop at the nearest point when there is none.
//
// The navigation mesh keeps the floor under each obstacle in polygons of its own, cut when the
// mesh is built (NavMesh::collect finds the obstacles, active or not); switching one on or off
// only changes whether those polygons can be walked, at once and without a rebuild. An obstacle
// blocks the place it stood at the build: moving it later does not move what it blocks.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng {

class NavMeshObstacle : public Component {
    ENG_COMPONENT(NavMeshObstacle)
public:
    // The box in the object's local space, metres; its world bounds are what it blocks.
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // Whether the current navigation mesh has this obstacle's floor closed now.
    bool blocking() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
