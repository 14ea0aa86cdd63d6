#include "engine/nav/navigation_system.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace eng {
namespace {

constexpr int kInitialCapacity = 128;
constexpr float kMaxAgentRadius = 2.0f;
// Obstacle avoidance quality used by every agent (index into the crowd's settings).
constexpr unsigned char kAvoidance = 2;

void configureAvoidance(dtCrowd& crowd) {
    dtObstacleAvoidanceParams p;
    std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof(p));
    struct Level {
        unsigned char divs, rings, depth;
    };
    const Level levels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = levels[i].divs;
        p.adaptiveRings = levels[i].rings;
        p.adaptiveDepth = levels[i].depth;
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

dtCrowdAgentParams paramsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = kAvoidance;
    p.queryFilterType = 0;
    return p;
}

bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed;
}

// Turns the object about the up axis towards its horizontal velocity, at most `degrees`.
void face(Transform& tr, glm::vec3 velocity, float degrees) {
    glm::vec2 v(velocity.x, velocity.z);
    if (glm::length(v) < 0.05f || degrees <= 0.0f) return;
    // Forward is -Z: a yaw of θ about +Y points it at (-sin θ, 0, -cos θ).
    const float yaw = std::atan2(-v.x, -v.y);
    const glm::quat want = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    glm::quat now = tr.rotation();
    float d = std::min(1.0f, std::abs(glm::dot(now, want)));
    const float angle = glm::degrees(2.0f * std::acos(d));
    if (angle < 1e-3f) return;
    tr.setRotation(glm::slerp(now, want, std::min(1.0f, degrees / angle)));
}

// Whether the path's end may be within `distance` along the path. The path is never shorter than
// the straight line to its end, so an agent farther than that in a straight line has not arrived
// and its corners need not be walked; the margin covers rounding in the sum of the corners.
bool mayBeWithin(const dtCrowdAgent& ca, float distance) {
    const float* t = ca.corridor.getTarget();
    const glm::vec3 straight(t[0] - ca.npos[0], t[1] - ca.npos[1], t[2] - ca.npos[2]);
    return glm::length(straight) <= distance * 1.001f + 1e-3f;
}

}  // namespace

void NavigationSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    for (auto& r : agents_)
        if (NavMeshAgent* a = r.get()) a->index_ = -1;
}

NavigationSystem* NavigationSystem::find() {
    Engine* e = Engine::current();
    return e ? e->subsystem<NavigationSystem>() : nullptr;
}

NavigationSystem& NavigationSystem::ensure() {
    if (NavigationSystem* n = find()) return *n;
    return engine().addSubsystem<NavigationSystem>();
}

void NavigationSystem::provide(Scene& scene, std::shared_ptr<NavMesh> mesh) {
    Engine* e = Engine::current();
    if (e && e->scenes().activeScene() == &scene) {
        use(std::move(mesh), &scene);
    } else {
        pendingScene_ = &scene;
        pendingMesh_ = std::move(mesh);
    }
}

void NavigationSystem::sceneActivated(Scene& scene) {
    // A scene without a mesh of its own leaves agents nothing to walk on.
    std::shared_ptr<NavMesh> next = pendingScene_ == &scene ? std::move(pendingMesh_) : nullptr;
    pendingScene_ = nullptr;
    pendingMesh_.reset();
    use(std::move(next), &scene);
}

void NavigationSystem::use(std::shared_ptr<NavMesh> mesh, Scene* owner) {
    meshScene_ = owner;
    for (auto& r : agents_)
        if (NavMeshAgent* a = r.get()) a->index_ = -1;
    crowd_.reset();
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    // Agents enabled before this service existed.
    if (Engine* e = Engine::current())
        for (NavMeshAgent* a : e->findObjectsOfType<NavMeshAgent>())
            if (a->isActiveAndEnabled() &&
                std::none_of(agents_.begin(), agents_.end(), [a](const Ref<NavMeshAgent>& r) { return r.get() == a; }))
                agents_.emplace_back(a);
    rebuildCrowd(std::max(capacity_, kInitialCapacity));
}

void NavigationSystem::rebuildCrowd(int capacity) {
    for (auto& r : agents_)
        if (NavMeshAgent* a = r.get()) a->index_ = -1;
    crowd_.reset(dtAllocCrowd());
    capacity_ = capacity;
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh_->detour())) {
        log("Navigation: the crowd did not start");
        crowd_.reset();
        return;
    }
    configureAvoidance(*crowd_);
    for (auto& r : agents_)
        if (NavMeshAgent* a = r.get()) placeAgent(*a);
}

bool NavigationSystem::placeAgent(NavMeshAgent& a) {
    if (!crowd_ || a.index_ >= 0) return a.index_ >= 0;
    // An agent of a scene still loading waits for its own scene's mesh.
    Scene* s = &a.gameObject().scene();
    Engine* e = Engine::current();
    if (s != meshScene_ && !(e && s == &e->scenes().persistentScene())) return false;
    glm::vec3 feet = a.transform().position() - glm::vec3(0, a.baseOffset, 0);
    dtCrowdAgentParams p = paramsOf(a);
    int idx = crowd_->addAgent(&feet.x, &p);
    if (idx < 0) {  // full: grow, which places everyone again
        rebuildCrowd(capacity_ * 2);
        return a.index_ >= 0;
    }
    if (crowd_->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(idx);
        return false;
    }
    a.index_ = idx;
    const float* np = crowd_->getAgent(idx)->npos;
    a.lastWritten_ = glm::vec3(np[0], np[1], np[2]) + glm::vec3(0, a.baseOffset, 0);
    a.transform().setPosition(a.lastWritten_);
    a.lastWritten_ = a.transform().position();
    if (a.hasDestination_ && !a.arrived_ && !a.stopped_) a.requestTarget();
    return true;
}

void NavigationSystem::addAgent(NavMeshAgent& agent) {
    for (auto& r : agents_)
        if (r.get() == &agent) return;
    agents_.emplace_back(&agent);
    placeAgent(agent);
}

void NavigationSystem::removeAgent(NavMeshAgent& agent) {
    if (crowd_ && agent.index_ >= 0) crowd_->removeAgent(agent.index_);
    agent.index_ = -1;
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                                 [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &agent; }),
                  agents_.end());
}

void NavigationSystem::lateFrame() { step(time().deltaTime); }

void NavigationSystem::step(float dt) {
    if (!crowd_ || dt <= 0.0f) return;
    // Snapshot: handlers never run inside, but placing may rebuild the crowd.
    std::vector<NavMeshAgent*> live;
    for (auto& r : agents_)
        if (NavMeshAgent* a = r.get()) live.push_back(a);
    for (NavMeshAgent* a : live) {
        if (a->index_ < 0 && !placeAgent(*a)) continue;
        // Moved by hand (a spawn point): start again from there.
        if (glm::length(a->transform().position() - a->lastWritten_) > 1e-3f) {
            a->warp(a->transform().position() - glm::vec3(0, a->baseOffset, 0));
            if (a->index_ < 0) continue;
        }
        dtCrowdAgentParams want = paramsOf(*a);
        if (!sameParams(want, crowd_->getAgent(a->index_)->params)) crowd_->updateAgentParameters(a->index_, &want);
    }
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : live) {
        if (a->index_ < 0) continue;
        dtCrowdAgent* ca = crowd_->getEditableAgent(a->index_);
        Transform& tr = a->transform();
        tr.setPosition(glm::vec3(ca->npos[0], ca->npos[1] + a->baseOffset, ca->npos[2]));
        a->lastWritten_ = tr.position();
        face(tr, glm::vec3(ca->vel[0], ca->vel[1], ca->vel[2]), a->angularSpeed * dt);
        const float stopAt = std::max(a->stoppingDistance, 0.05f);
        if (a->hasDestination_ && !a->arrived_ && !a->stopped_ && ca->targetState == DT_CROWDAGENT_TARGET_VALID &&
            mayBeWithin(*ca, stopAt) && a->remainingDistance() <= stopAt) {
            a->arrived_ = true;
            crowd_->resetMoveTarget(a->index_);
            ca->vel[0] = ca->vel[1] = ca->vel[2] = 0.0f;
        }
    }
}

}  // namespace eng
