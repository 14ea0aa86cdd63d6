#pragma once
// NavMeshAgent: walks its object along the navigation mesh to a destination, steering around
// other agents, and turns it to face where it goes. The object's position is the agent's feet
// on the mesh raised by `baseOffset`. Speeds in units per second, angularSpeed in degrees per
// second, acceleration in units per second squared. Fields may change at any time; they take
// effect at the next crowd update.
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng {

class NavMeshAgent : public Component {
    ENG_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;  // arrives this far from the destination
    float baseOffset = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;

    NavMeshAgent() = default;
    // A copy (instantiate) has the settings and the destination, and a crowd place of its own.
    NavMeshAgent(const NavMeshAgent& other);

    // Starts walking to the nearest reachable point of the mesh to `target`. false (logged once)
    // when the agent is not on a navigation mesh; it then walks there as soon as it is placed.
    bool setDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }
    // Forgets the destination and stops.
    void resetPath();

    // A stopped agent keeps its destination and path but does not move; resume goes on.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);
    void stop() { setStopped(true); }
    void resume() { setStopped(false); }

    // Along the path to the destination; 0 with no destination, infinite while it is computed.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    // Has a destination, its path is known and it is within stoppingDistance of its end.
    bool hasArrived() const;
    glm::vec3 velocity() const;
    bool isOnNavMesh() const { return index_ >= 0; }
    // Moves the agent to a point at once (snapped onto the mesh); false when it is off the mesh.
    bool warp(glm::vec3 position);

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationSystem;
    void requestTarget();

    int index_ = -1;  // in the crowd, or -1
    glm::vec3 destination_{0.0f};
    glm::vec3 target_{0.0f};  // the destination snapped onto the mesh
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    bool warnedOffMesh_ = false;
    glm::vec3 lastWritten_{0.0f};  // the position last written to the transform
};

}  // namespace eng
