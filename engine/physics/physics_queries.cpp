// Ray casts, sphere overlaps and the sweeps behind character movement.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/character_capsule.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/game_object.h"

namespace eng {
namespace {

// Caps each ray's length, so an infinite maxDistance still gives a finite end point for Bullet;
// anything farther than this is never hit.
constexpr float kLongestRay = 1.0e5f;

// The capsule stands upright whatever the object's rotation. Clamping q.y subtracts the nearest
// point of the core segment, leaving a plain sphere test. With height 2 and radius 0.5 the segment
// reaches 0.5 each way, so a point 0.9 above the centre leaves q.y at 0.4 and counts as inside.
bool capsuleContains(const CharacterCapsule& c, glm::vec3 objectPos, glm::vec3 p) {
    glm::vec3 q = p - (objectPos + c.center);
    float half = std::max(c.height * 0.5f - c.radius, 0.0f);
    q.y -= std::clamp(q.y, -half, half);
    return glm::length(q) <= c.radius;
}

// Expects p in the body's frame with rotation and translation removed but scale still in it. The
// centre takes the signed scale, so a mirrored object mirrors its offset, while sizes take the
// absolute scale and stay positive.
bool shapeContains(const ColliderShape& d, glm::vec3 scale, glm::vec3 p) {
    const glm::vec3 s = glm::abs(scale);
    p -= d.center * scale;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 h = glm::abs(d.size) * s * 0.5f;
            return std::abs(p.x) <= h.x && std::abs(p.y) <= h.y && std::abs(p.z) <= h.z;
        }
        case ColliderShape::Kind::Sphere:
            return glm::length(p) <= std::abs(d.radius) * std::max(s.x, std::max(s.y, s.z));
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(d.axis, 0, 2);
            // The two remainders pick the axes across the capsule: for axis 1 they are 2 and 0, so
            // the wider of z and x scales the radius.
            const float r = std::abs(d.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            // Height includes the caps, so the radius comes off each half: height 2 and radius 0.5
            // at scale 1 leave 0.5. A capsule shorter than its own diameter falls to 0 and is
            // tested as a sphere.
            const float half = std::max(std::abs(d.height) * s[axis] * 0.5f - r, 0.0f);
            p[axis] -= std::clamp(p[axis], -half, half);
            return glm::length(p) <= r;
        }
        case ColliderShape::Kind::Mesh:
            return false;  // a surface, not a volume
    }
    return false;
}

// Whether a ray from `origin` starts inside the entry's shape (such colliders are not hit).
bool startsInside(const PhysicsEntry& e, glm::vec3 origin) {
    // The broadphase bounds give a cheap way out before the exact test, which matters because this
    // runs for each candidate that passes the ray's other filters.
    const btBroadphaseProxy* proxy = e.bullet->getBroadphaseHandle();
    const btVector3 o = toBt(origin);
    if (proxy && (o.x() < proxy->m_aabbMin.x() || o.y() < proxy->m_aabbMin.y() || o.z() < proxy->m_aabbMin.z() ||
                  o.x() > proxy->m_aabbMax.x() || o.y() > proxy->m_aabbMax.y() || o.z() > proxy->m_aabbMax.z()))
        return false;
    if (e.capsule) return capsuleContains(*e.capsule, e.position, origin);
    // In the body's frame; the shapes were built at this scale.
    const glm::vec3 local = toGlm(e.bullet->getWorldTransform().invXform(o));
    for (const auto& d : e.shapes)
        if (shapeContains(d, e.scale, local)) return true;
    return false;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(glm::vec3 from, glm::vec3 to, unsigned m, bool t)
        : ClosestRayResultCallback(toBt(from), toBt(to)), origin(from), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* e = PhysicsWorld::Impl::entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!e || !e->object->alive()) return false;
        // The & 31 keeps the shift within the mask's 32 bits. With the default ray mask, layer 2
        // gives 0 and is skipped.
        if (!((mask >> (e->object->layer() & 31)) & 1u)) return false;
        if (e->trigger && !triggers) return false;
        // Tested last because it costs the most; the checks above have already dropped dead
        // objects, masked layers and unwanted triggers.
        return !startsInside(*e, origin);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound of simple shapes Bullet puts the child's index here. Hits farther than
        // the closest so far are not reported, so the value left at the end belongs to the hit
        // that raycast returns.
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    glm::vec3 origin;
    unsigned mask;
    bool triggers;
    int part = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(unsigned m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* e = PhysicsWorld::Impl::entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return e && e->object->alive() && ((mask >> (e->object->layer() & 31)) & 1u) && (!e->trigger || triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are merely near; a positive distance means a gap, so
        // those do not count as touching.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe may be on either side, so both are looked up; it carries no user pointer and
        // drops out. The set keeps an object with several colliders or contact points from being
        // listed twice.
        for (auto* w : {w0, w1})
            if (auto* e = PhysicsWorld::Impl::entryOf(w->getCollisionObject()))
                if (seen.insert(e->object).second) found.push_back(e->object);
        return 0;
    }
    unsigned mask;
    bool triggers;
    std::set<GameObject*> seen;
    std::vector<GameObject*> found;
};

// What a moving capsule may hit: solid colliders of other objects on colliding layers.
bool blocks(const PhysicsEntry& self, const PhysicsEntry* other, const PhysicsWorld::Impl& impl) {
    return other && other != &self && !other->trigger && other->object != self.object &&
           impl.layersCollide(self.layer, other->layer);
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(glm::vec3 from, glm::vec3 to, const PhysicsEntry& s, const PhysicsWorld::Impl& i)
        : ClosestConvexResultCallback(toBt(from), toBt(to)), dir(toBt(glm::normalize(to - from))), self(s), impl(i) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(self, PhysicsWorld::Impl::entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), impl);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move along or away from do not stop the move.
        if (n.dot(dir) > -1e-4f) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    btVector3 dir;
    const PhysicsEntry& self;
    const PhysicsWorld::Impl& impl;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const PhysicsEntry& s, const PhysicsWorld::Impl& i) : self(s), impl(i) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(self, PhysicsWorld::Impl::entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), impl);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        // Depth starts at 0 and only falls, so gaps and bare touches are ignored and the most
        // negative distance wins.
        if (d >= depth) return 0;
        depth = d;
        // The normal points from the second object to the first.
        glm::vec3 n = toGlm(cp.m_normalWorldOnB);
        // The normal is turned to point out of the other object and towards self. A distance of
        // -0.02 becomes a push of 0.02 along it.
        push = (w0->getCollisionObject() == self.bullet.get() ? n : -n) * -d;
        return 0;
    }
    const PhysicsEntry& self;
    const PhysicsWorld::Impl& impl;
    float depth = 0.0f;
    glm::vec3 push{0.0f};
};

}  // namespace

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           unsigned layerMask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN lengths and distances are refused too.
    if (!(len > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(origin.x + origin.y + origin.z)) return false;
    impl_->syncForQuery();
    const glm::vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kLongestRay);
    const glm::vec3 to = origin + dir * dist;
    RayCallback cb(origin, to, layerMask, triggers == QueryTriggers::Collide);
    impl_->world.rayTest(toBt(origin), toBt(to), cb);
    if (!cb.hasHit()) return false;
    PhysicsEntry* e = Impl::entryOf(cb.m_collisionObject);
    hit.gameObject = e->object;
    hit.collider = nullptr;
    // An entry without colliders leaves the pointer null. With several, the part index picks the
    // compound child, which relies on colliders being in child order; an index out of range falls
    // back to the first.
    if (!e->colliders.empty())
        hit.collider = e->colliders.size() > 1 && cb.part >= 0 && cb.part < int(e->colliders.size())
                           ? e->colliders[cb.part]
                           : e->colliders.front();
    // The fraction is of the capped length, not of maxDistance.
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = origin + dir * hit.distance;
    glm::vec3 n = toGlm(cb.m_hitNormalWorld);
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : -dir;
    return true;
}

bool PhysicsWorld::lineClear(glm::vec3 from, glm::vec3 to, const std::function<bool(const GameObject&)>& passes,
                             unsigned layerMask) {
    // Past each collider let through, a little beyond where the line met it; a bounded number of
    // them, so a line through a pile of let-through parts still ends.
    constexpr int kMostPassed = 32;
    constexpr float kStepPast = 1e-3f;
    glm::vec3 at = from;
    for (int i = 0; i < kMostPassed; ++i) {
        const glm::vec3 left = to - at;
        const float length = glm::length(left);
        if (length <= kStepPast) return true;
        RaycastHit hit;
        // Colliders that contain the start of the line are not hit, so stepping just inside a
        // let-through box or sphere is enough to get past the whole of it.
        if (!raycast(at, left, length, hit, layerMask, QueryTriggers::Ignore)) return true;
        if (!hit.gameObject || !passes(*hit.gameObject)) return false;
        at = hit.point + left / length * kStepPast;
    }
    // Running out of steps counts as blocked.
    return false;
}

std::vector<GameObject*> PhysicsWorld::overlapSphere(glm::vec3 center, float radius, unsigned layerMask,
                                                     QueryTriggers triggers) {
    if (!(radius > 0.0f)) return {};
    impl_->syncForQuery();
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only needs its shape and pose.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCallback cb(layerMask, triggers == QueryTriggers::Collide);
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

PhysicsWorld::Impl::SweepHit PhysicsWorld::Impl::sweep(const btConvexShape& shape, const PhysicsEntry& self,
                                                       glm::vec3 from, glm::vec3 to) {
    SweepHit out;
    // Besides saving work, this keeps SweepCallback from normalizing a zero vector.
    if (glm::length(to - from) < 1e-6f) return out;
    SweepCallback cb(from, to, self, *this);
    btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
    world.convexSweepTest(&shape, a, b, cb, 0.0f);
    if (!cb.hasHit()) return out;
    out.hit = true;
    out.fraction = cb.m_closestHitFraction;
    out.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    out.point = toGlm(cb.m_hitPointWorld);
    out.entry = entryOf(cb.m_hitCollisionObject);
    return out;
}

// Moves self's collision object to `center` and leaves it there, without touching the entry's
// stored position or the transform. Only the single deepest contact is answered, so a capsule
// wedged between two surfaces may still overlap one after the push.
glm::vec3 PhysicsWorld::Impl::deepestPenetration(PhysicsEntry& self, glm::vec3 center) {
    self.bullet->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    PenetrationCallback cb(self, *this);
    world.contactTest(self.bullet.get(), cb);
    return cb.push;
}

// Matches the entry's key only, so a solid collider that is part of a body's compound gives
// nullptr; ask with the body instead. The entry stays owned by `objects`, so the pointer must not
// be kept across a rebuild.
PhysicsEntry* PhysicsWorld::Impl::entryFor(const Component& key) {
    auto it = objects.find(&key.gameObject());
    if (it == objects.end()) return nullptr;
    for (auto& e : it->second.entries)
        if (e->key == &key) return e.get();
    return nullptr;
}

}  // namespace eng
