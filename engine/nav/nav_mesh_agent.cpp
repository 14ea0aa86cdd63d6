/*
 * Ties a walking object to its place in the Detour crowd. The agent keeps its destination and its
 * stopped and arrived states apart from the crowd's move target, so a destination outlasts a stop
 * or a time without a place (index_ -1), and requestTarget() later turns it into a crowd request.
 * The queries read the crowd's live state and fall back to a fixed answer when there is no place.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <limits>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation_system.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"

namespace eng {
namespace {

dtCrowd* crowdOf(int index) {
    NavigationSystem* n = NavigationSystem::find();
    return n && index >= 0 ? n->crowd() : nullptr;
}

}  // namespace

// index_ keeps its default of -1, as a shared one would have two components steering one crowd
// agent.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      baseOffset(o.baseOffset),
      radius(o.radius),
      height(o.height),
      destination_(o.destination_),
      hasDestination_(o.hasDestination_),
      stopped_(o.stopped_) {}

bool NavMeshAgent::setDestination(glm::vec3 target) {
    // Game code often sets the same destination every frame: keep walking the path it has.
    if (index_ >= 0 && hasDestination_ && !stopped_ && glm::length(target - destination_) < 0.01f) return true;
    // Stored before the checks below, so an unplaced or stopped agent has it to take up later.
    destination_ = target;
    hasDestination_ = true;
    arrived_ = false;
    if (index_ < 0) {
        if (!warnedOffMesh_) {
            warnedOffMesh_ = true;
            log("NavMeshAgent: " + gameObject().name() + " is not on a navigation mesh");
        }
        return false;
    }
    if (stopped_) return true;
    requestTarget();
    return true;
}

void NavMeshAgent::requestTarget() {
    dtCrowd* crowd = crowdOf(index_);
    NavMesh* nav = NavMesh::current();
    if (!crowd || !nav) return;
    // Half extents of the search box: radius 0.5 and height 2 reach 6 units each way horizontally
    // and 4 vertically.
    const float ext[3] = {radius * 8.0f + 2.0f, height * 2.0f, radius * 8.0f + 2.0f};
    dtPolyRef ref = 0;
    float p[3];
    // The search can succeed with ref 0 when the box holds no polygon, hence the second test.
    if (dtStatusFailed(nav->query()->findNearestPoly(&destination_.x, ext, crowd->getFilter(0), &ref, p)) || !ref) {
        log("NavMeshAgent: " + gameObject().name() + " has no way to its destination");
        return;
    }
    target_ = glm::vec3(p[0], p[1], p[2]);
    crowd->requestMoveTarget(index_, ref, p);
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (dtCrowd* crowd = crowdOf(index_)) {
        crowd->resetMoveTarget(index_);
    }
}

void NavMeshAgent::setStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    dtCrowd* crowd = crowdOf(index_);
    if (!crowd) return;
    if (stopped) {
        // The crowd drops its target here, so resuming has to request the path afresh. Zeroing the
        // velocity below halts the agent at once instead of letting it slow down.
        crowd->resetMoveTarget(index_);
        dtCrowdAgent* a = crowd->getEditableAgent(index_);
        a->vel[0] = a->vel[1] = a->vel[2] = 0.0f;
    } else if (hasDestination_ && !arrived_) {
        requestTarget();
    }
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    dtCrowd* crowd = crowdOf(index_);
    if (!crowd) return std::numeric_limits<float>::infinity();
    dtCrowdAgent* a = crowd->getEditableAgent(index_);
    const glm::vec3 pos(a->npos[0], a->npos[1], a->npos[2]);
    // Without a valid corridor to measure, the result is the straight line to the snapped target.
    if (arrived_ || stopped_ || a->targetState != DT_CROWDAGENT_TARGET_VALID) {
        if (pathPending()) return std::numeric_limits<float>::infinity();
        return glm::length(target_ - pos);
    }
    // The crowd keeps the next few corners; ask the corridor for all of them when needed.
    constexpr int kMaxCorners = 64;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    NavMesh* nav = NavMesh::current();
    int n = nav ? a->corridor.findCorners(verts, flags, polys, kMaxCorners, nav->query(), crowd->getFilter(0)) : 0;
    // Adds up the legs: (0,0,0) to (3,0,0) to (3,0,4) gives 3 + 4 = 7, not the straight 5.
    float d = 0.0f;
    glm::vec3 prev = pos;
    for (int i = 0; i < n; ++i) {
        glm::vec3 c(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        d += glm::length(c - prev);
        prev = c;
    }
    const glm::vec3 target(a->corridor.getTarget()[0], a->corridor.getTarget()[1], a->corridor.getTarget()[2]);
    // No end flag means the corners stop short of the target, so the rest is added as a straight
    // line; with no corners that is the whole distance.
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) d += glm::length(target - prev);
    return d;
}

bool NavMeshAgent::pathPending() const {
    dtCrowd* crowd = crowdOf(index_);
    if (!crowd || !hasDestination_) return false;
    const unsigned char s = crowd->getAgent(index_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    dtCrowd* crowd = crowdOf(index_);
    if (!crowd || !hasDestination_) return false;
    // Stopping clears the crowd's target state, so stopped_ is tested on its own.
    return arrived_ || stopped_ || crowd->getAgent(index_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::hasArrived() const { return hasDestination_ && arrived_; }

glm::vec3 NavMeshAgent::velocity() const {
    dtCrowd* crowd = crowdOf(index_);
    if (!crowd) return glm::vec3(0.0f);
    const float* v = crowd->getAgent(index_)->vel;
    return {v[0], v[1], v[2]};
}

// The transform moves even when this returns false. `position` is for the feet: with baseOffset 1,
// a warp to y 0 puts the object at y 1.
bool NavMeshAgent::warp(glm::vec3 position) {
    NavigationSystem* n = NavigationSystem::find();
    transform().setPosition(position + glm::vec3(0, baseOffset, 0));
    lastWritten_ = transform().position();
    if (!n || !n->crowd()) return false;
    if (index_ >= 0) n->crowd()->removeAgent(index_);
    index_ = -1;
    return n->placeAgent(*this);
}

void NavMeshAgent::onEnable() {
    // Without a navigation service yet, the service picks the agent up when it gets a mesh.
    if (NavigationSystem* n = NavigationSystem::find()) n->addAgent(*this);
}

void NavMeshAgent::onDisable() {
    if (NavigationSystem* n = NavigationSystem::find()) n->removeAgent(*this);
}

}  // namespace eng
