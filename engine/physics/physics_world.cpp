/*
 * Mirrors scene objects as Bullet collision objects and carries poses both ways around each
 * simulation step. Enabling or disabling a physics component queues its object in `pending`, and
 * the next flush rebuilds that object's entries. A fixed step then flushes, copies transforms and
 * changed settings into Bullet, simulates, writes dynamic poses back and gathers contacts, while
 * the events go out later from `afterFixedStep`. Queries use the same flush and read path through
 * `syncForQuery`, at most once per frame unless forced. Each entry remembers the pose, scale and
 * layer last exchanged, so the next read can tell an outside change from the simulation's own
 * result.
 */
#include "engine/physics/physics_world.h"

#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/character_capsule.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace eng {
namespace {

using Type = PhysicsEntry::Type;

// The order of the tests matters: an ignored layer pair also silences triggers, and two static
// entries are dropped even when one is a trigger. Solid pairs with neither a dynamic body nor a
// capsule fall through to false, so a kinematic door does not pair with a static wall.
bool pairAllowed(const PhysicsEntry& a, const PhysicsEntry& b, const PhysicsWorld::Impl& impl) {
    if (a.object == b.object) return false;
    if (!impl.layersCollide(a.layer, b.layer)) return false;
    if (a.type == Type::Static && b.type == Type::Static) return false;
    if (a.trigger || b.trigger) return true;
    if (a.type == Type::Dynamic || b.type == Type::Dynamic) return true;
    // A capsule meets rigid bodies (an enemy walking into the player), not the static house.
    if (a.type == Type::Character) return b.body != nullptr;
    if (b.type == Type::Character) return a.body != nullptr;
    return false;
}

// Replaces Bullet's own group and mask test. It is asked when a pair is about to form, not on
// every step, so a changed layer or matrix needs the proxies refreshed before it takes effect.
struct LayerFilter : btOverlapFilterCallback {
    explicit LayerFilter(const PhysicsWorld::Impl& i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = PhysicsWorld::Impl::entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = PhysicsWorld::Impl::entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // A collision object without an entry is let through, as there is no layer or type to
        // judge it by.
        if (!a || !b) return true;
        return pairAllowed(*a, *b, impl);
    }
    const PhysicsWorld::Impl& impl;
};

bool isPhysicsComponent(Component& c) {
    return dynamic_cast<Collider*>(&c) || dynamic_cast<Rigidbody*>(&c) || dynamic_cast<CharacterCapsule*>(&c);
}

bool differs(glm::vec3 a, glm::vec3 b) { return glm::any(glm::greaterThan(glm::abs(a - b), glm::vec3(1e-5f))); }
// For unit quaternions q and -q are the same rotation, hence the absolute value. The threshold
// lets differences below roughly a twentieth of a degree pass as equal.
bool differs(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) < 1.0f - 1e-7f; }

// Decay rates per second (velocity falls as e^(-rate·t)) as Bullet's per-second damping fractions.
float damping(float rate) { return std::clamp(1.0f - std::exp(-std::max(rate, 0.0f)), 0.0f, 1.0f); }

// Walks up to the root because a queued destroy on a parent takes its children with it, though the
// flag may be set on the parent alone.
bool destroyQueuedUp(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->parent())
        if (o->destroyQueued()) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only what moved needs its bounds refreshed; static colliders are refreshed when moved.
    world.setForceUpdateAllAabbs(false);
    // The pair cache keeps a raw pointer, so `filter` owns the callback. It is installed before
    // any object is added, so no pair can form unfiltered.
    filter = std::make_unique<LayerFilter>(*this);
    world.getPairCache()->setOverlapFilterCallback(filter.get());
}

// Static because it runs while `config` is being initialised, before the members declared after it
// exist.
btDefaultCollisionConstructionInfo PhysicsWorld::Impl::poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    return info;
}

void PhysicsWorld::Impl::notePoolUse() {
    // A latch: once the message is out, later steps skip the check.
    if (poolsOutgrown) return;
    const btPoolAllocator* manifolds = config.getPersistentManifoldPool();
    const btPoolAllocator* algorithms = config.getCollisionAlgorithmPool();
    // A pool with no free slot counts as full, so 128 manifolds in use are enough to trigger the
    // message.
    if (manifolds->getFreeCount() > 0 && algorithms->getFreeCount() > 0) return;
    poolsOutgrown = true;
    log("Physics: the contact pools (" + std::to_string(kManifoldPool) + " manifolds, " +
        std::to_string(kAlgorithmPool) + " pair algorithms) are full; " + std::to_string(dispatcher.getNumManifolds()) +
        " manifolds in use, the rest are taken from the heap");
}

// The world holds raw pointers to the collision objects, so they are taken out of it while it
// still exists and before the entries free them.
PhysicsWorld::Impl::~Impl() {
    for (auto& [go, oe] : objects)
        for (auto& e : oe.entries) destroyEntry(*e);
    objects.clear();
}

void PhysicsWorld::Impl::destroyEntry(PhysicsEntry& e) {
    // No Bullet object means it was already removed, which makes a second call harmless.
    if (!e.bullet) return;
    // Rigid bodies have their own removal call because the dynamics world also lists them apart
    // from plain collision objects.
    if (auto* rb = btRigidBody::upcast(e.bullet.get()))
        world.removeRigidBody(rb);
    else
        world.removeCollisionObject(e.bullet.get());
    e.bullet.reset();
}

void PhysicsWorld::Impl::flushPending() {
    if (pending.empty()) return;
    // The list is moved out first, so anything queued during a rebuild lands in a fresh `pending`
    // and waits for the next flush instead of disturbing this loop.
    auto list = std::move(pending);
    pending.clear();
    // An object is queued once per enabled component. With a body and two colliders it appears
    // three times but is rebuilt once; references to objects that are gone are skipped.
    std::set<GameObject*> done;
    for (auto& r : list)
        if (GameObject* go = r.get(); go && done.insert(go).second) rebuild(*go);
}

// With `only` null every entry of the object goes. Otherwise an entry goes if it uses that
// component in any role, so removing one collider of a compound drops the whole body, and the
// caller must queue a rebuild for what remains.
void PhysicsWorld::Impl::removeEntries(GameObject& go, Component* only) {
    auto it = objects.find(&go);
    if (it == objects.end()) return;
    auto& list = it->second.entries;
    for (auto e = list.begin(); e != list.end();) {
        PhysicsEntry& en = **e;
        bool involved = !only || en.key == only || en.body == only || en.capsule == only ||
                        std::find(en.colliders.begin(), en.colliders.end(), only) != en.colliders.end();
        if (involved) {
            destroyEntry(en);
            e = list.erase(e);
        } else {
            ++e;
        }
    }
    if (list.empty()) objects.erase(it);
}

// Objects that need new shapes are just noted during the loop and rebuilt after it, because a
// rebuild can change `objects` while it is being iterated.
void PhysicsWorld::Impl::readTransforms() {
    std::vector<GameObject*> rebuildList;
    // Collider fields and layers are compared with what was built only when one was set since
    // the last look.
    const bool edited = colliderFieldEdits != fieldEditsSeen || GameObject::layerChanges() != layerChangesSeen;
    // The clocks are not per object: one edit anywhere makes this pass compare the fields and
    // layers of every object.
    fieldEditsSeen = colliderFieldEdits;
    layerChangesSeen = GameObject::layerChanges();
    for (auto it = objects.begin(); it != objects.end();) {
        GameObject* go = it->second.object.get();
        if (!go) {  // destroyed without notice: drop its Bullet objects
            for (auto& e : it->second.entries) destroyEntry(*e);
            it = objects.erase(it);
            continue;
        }
        // Most of the house stands still: its pose is worked out only when a transform on its
        // way to the root has changed since the last read.
        Transform& tr = go->transform();
        const uint64_t stamp = tr.worldStamp();
        const bool moved = stamp != it->second.poseStamp;
        // Objects with anything but static entries go on even when unmoved, since body settings,
        // velocities and capsule sizes are checked below regardless of `edited`.
        if (!moved && !edited && it->second.allStatic) {
            ++it;
            continue;
        }
        // These are placeholders unless `moved` is set, so every use below must test `moved`
        // first.
        glm::vec3 pos{0.0f}, scale{1.0f};
        glm::quat rot{1, 0, 0, 0};
        if (moved) {
            pos = tr.position();
            scale = tr.lossyScale();
            rot = tr.rotation();
            it->second.poseStamp = stamp;
        }
        bool needRebuild = false;
        for (auto& ep : it->second.entries) {
            PhysicsEntry& e = *ep;
            // A Bullet pose holds position and rotation only, so a new scale calls for a new
            // shape.
            if (moved && differs(scale, e.scale)) needRebuild = true;
            for (size_t i = 0; edited && i < e.colliders.size(); ++i)
                if (!e.colliders[i]->hasShape(e.shapes[i]) || e.colliders[i]->isTrigger != e.trigger)
                    needRebuild = true;
            // `key == body` picks the body's own solid entry and leaves out volumes riding on it.
            // The type test is true on a mismatch: a dynamic entry whose body is now kinematic, or
            // a kinematic entry whose body no longer is.
            if (e.body && e.key == e.body &&
                (e.body->kinematicChanged_ || (e.type == Type::Dynamic) == e.body->isKinematic()))
                needRebuild = true;
            if (edited && (go->layer() & 31) != e.layer) {
                // The new layer must be stored before the refresh, because the filter reads it
                // from the entry when the pairs are formed again.
                e.layer = go->layer() & 31;
                world.refreshBroadphaseProxy(e.bullet.get());
            }
            if (e.type == Type::Character) {
                if (e.capsule->radius != e.shapes[0].radius || e.capsule->height != e.shapes[0].height)
                    needRebuild = true;
                if (moved && differs(pos, e.position)) {
                    // A capsule stays upright whatever the object's rotation, and its centre is an
                    // unrotated offset. `e.position` keeps the object's position without that
                    // offset, so the comparison above stays like for like.
                    e.bullet->setWorldTransform(poseOf(pos + e.capsule->center, glm::quat(1, 0, 0, 0)));
                    // Automatic bounds updates are off for inactive objects, so whoever moves an
                    // object must refresh its bounds or the broadphase looks for it in the old
                    // place.
                    world.updateSingleAabb(e.bullet.get());
                    e.position = pos;
                }
                continue;
            }
            if (e.type == Type::Dynamic) {
                auto* body = btRigidBody::upcast(e.bullet.get());
                Rigidbody* rb = e.body;
                if (rb->settingsDirty_) {
                    rb->settingsDirty_ = false;
                    btVector3 inertia(0, 0, 0);
                    // Bullet treats zero mass as a static body, so the mass is kept just above
                    // zero.
                    float mass = std::max(rb->mass(), 1e-4f);
                    e.shape->calculateLocalInertia(mass, inertia);
                    body->setMassProps(mass, inertia);
                    body->updateInertiaTensor();
                    // Bullet keeps (1 - damping)^t of the velocity after t seconds. A drag of 2
                    // gives 1 - e^-2, about 0.865, so after half a second about 0.37 is left,
                    // which is e^-1.
                    body->setDamping(damping(rb->drag()), damping(rb->angularDrag()));
                    unsigned f = rb->constraints();
                    // A frozen axis gets factor 0: freezing Y alone gives (1, 0, 1).
                    body->setLinearFactor(btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1,
                                                    f & FreezePositionZ ? 0 : 1));
                    body->setAngularFactor(btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1,
                                                     f & FreezeRotationZ ? 0 : 1));
                    if (rb->useGravity()) {
                        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                        body->setGravity(world.getGravity());
                    } else {
                        // The flag only stops the world from assigning its gravity; the value
                        // already stored in the body has to be zeroed as well.
                        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                        body->setGravity(btVector3(0, 0, 0));
                    }
                    // The factors hold back new impulses, not motion already under way, so the
                    // current velocity on frozen axes is removed here.
                    if (f & FreezePosition)
                        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
                    if (f & FreezeRotation)
                        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
                    // A sleeping body would not respond to the new settings until something
                    // touched it.
                    body->activate(true);
                }
                // Handled after the settings so that the factors are current: a velocity of (3, 5,
                // 0) with Y frozen becomes (3, 0, 0).
                if (rb->velocityDirty_) {
                    rb->velocityDirty_ = false;
                    body->setLinearVelocity(toBt(rb->velocity_) * body->getLinearFactor());
                    body->setAngularVelocity(toBt(rb->angularVelocity_) * body->getAngularFactor());
                    body->activate(true);
                }
                // A pose written back by the last step also changes the stamp, but it equals the
                // stored pose and so is not taken for a teleport. A real teleport keeps the body's
                // velocity.
                if (moved && (differs(pos, e.position) || differs(rot, e.rotation))) {  // moved by hand: teleport
                    btTransform t = poseOf(pos, rot);
                    body->setWorldTransform(t);
                    // The interpolation pose and the motion state are set along with the world
                    // pose, otherwise Bullet would still hold the old place in one of them.
                    body->setInterpolationWorldTransform(t);
                    if (e.motion) e.motion->setWorldTransform(t);
                    body->activate(true);
                    world.updateSingleAabb(body);
                    e.position = pos;
                    e.rotation = rot;
                }
                continue;
            }
            if (moved && (differs(pos, e.position) || differs(rot, e.rotation))) {
                btTransform t = poseOf(pos, rot);
                e.bullet->setWorldTransform(t);
                // During a step Bullet reads a kinematic body's pose from its motion state, so
                // without this the body would return to its old place.
                if (e.motion) e.motion->setWorldTransform(t);
                world.updateSingleAabb(e.bullet.get());
                e.position = pos;
                e.rotation = rot;
            }
        }
        if (needRebuild) rebuildList.push_back(go);
        ++it;
    }
    for (GameObject* go : rebuildList) rebuild(*go);
}

void PhysicsWorld::Impl::writeBackDynamic() {
    for (auto& [goPtr, oe] : objects) {
        GameObject* go = oe.object.get();
        if (!go) continue;
        for (auto& ep : oe.entries) {
            PhysicsEntry& e = *ep;
            if (e.type != Type::Dynamic) continue;
            auto* body = btRigidBody::upcast(e.bullet.get());
            const btTransform& t = body->getWorldTransform();
            Transform& tr = go->transform();
            tr.setPosition(toGlm(t.getOrigin()));
            tr.setRotation(toGlm(t.getRotation()));
            // Read back from the transform rather than copied from Bullet: going through a parent
            // can round the values, and the next read compares against what the transform returns.
            e.position = tr.position();
            e.rotation = tr.rotation();
            // The fields are written directly, without raising `velocityDirty_`, so the simulated
            // velocity is not fed back as a request.
            e.body->velocity_ = toGlm(body->getLinearVelocity());
            e.body->angularVelocity_ = toGlm(body->getAngularVelocity());
        }
    }
}

// Newly enabled components are flushed on every call, but transforms are read once per frame. An
// object moved between two queries of one frame is seen by the second only after a forced sync.
void PhysicsWorld::Impl::syncForQuery(bool force) {
    flushPending();
    Engine* e = Engine::current();
    // Without an engine the frame stays 0. `syncedFrame` starts at the largest value, so the first
    // query still reads.
    uint64_t frame = e ? e->time().frameCount : 0;
    if (force || frame != syncedFrame) {
        readTransforms();
        syncedFrame = frame;
    }
}

// Pairs that already exist are not filtered again by themselves; refreshing each proxy drops them
// and lets the filter decide anew.
void PhysicsWorld::Impl::refilterAll() {
    for (auto& [go, oe] : objects)
        for (auto& e : oe.entries)
            if (e->bullet) world.refreshBroadphaseProxy(e->bullet.get());
}

// ---------------------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), motor_(*this) {
    // Colliders enabled before the world existed join now.
    if (Engine* e = Engine::current())
        for (Scene* s : e->liveScenes())
            for (auto& root : s->roots()) {
                std::vector<Component*> comps;
                root->getComponentsInChildren<Component>(comps);
                for (Component* c : comps)
                    if (c->isActiveAndEnabled() && isPhysicsComponent(*c))
                        impl_->pending.emplace_back(&c->gameObject());
            }
}

// Defined here because `Impl` is incomplete in the public header, and the `unique_ptr` needs the
// full type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::find() {
    Engine* e = Engine::current();
    return e ? e->subsystem<PhysicsWorld>() : nullptr;
}

// New entries must exist before transforms are read, and transforms must be read before the step.
// Poses are written back before `afterFixedStep` delivers, so event handlers see objects where the
// step left them.
void PhysicsWorld::fixedStep(float dt) {
    if (dt <= 0.0f) return;
    impl_->flushPending();
    impl_->readTransforms();
    impl_->clearTriggerContacts();
    // With zero substeps Bullet makes exactly one step of length `dt` and keeps no leftover time,
    // as the engine already supplies fixed steps.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->writeBackDynamic();
    impl_->notePoolUse();
    impl_->gatherContacts();
}

void PhysicsWorld::afterFixedStep() { impl_->deliver(); }

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

// Bullet hands a new world gravity only to bodies that are awake. Marking the settings dirty makes
// the next read apply it to sleeping dynamic bodies too, wakes them, and keeps gravity off where a
// body has it disabled.
void PhysicsWorld::setGravity(glm::vec3 g) {
    impl_->world.setGravity(toBt(g));
    for (auto& [go, oe] : impl_->objects)
        for (auto& e : oe.entries)
            if (e->body) e->body->settingsDirty_ = true;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    // Both values index a 32-row matrix and shift a 32-bit word, so anything outside 0..31 is
    // refused rather than wrapped.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log("Physics: ignoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
            std::to_string(b));
        return;
    }
    // `layersCollide` looks at one row only, so both directions are stored: for layers 3 and 5,
    // bit 5 of row 3 and bit 3 of row 5.
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->ignoreMatrix[x] |= 1u << y;
        else
            impl_->ignoreMatrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    impl_->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const { return impl_->layersCollide(a, b); }

CharacterMoveResult PhysicsWorld::moveCharacter(CharacterCapsule& capsule, glm::vec3 desiredDelta, float dt) {
    // A capsule enabled earlier in the same frame gets its entry here, before the motor works with
    // it.
    impl_->flushPending();
    return motor_.move(capsule, desiredDelta, dt);
}

// Pairs are ordered by key, so the volume can be on either side and both are tried. The trigger
// flag must belong to the volume's side: a solid collider of `volume` inside a trigger of `other`
// does not count.
bool PhysicsWorld::isInsideTrigger(const GameObject& volume, const GameObject& other) const {
    for (auto& [k, p] : impl_->triggerPairs) {
        const GameObject* a = p.objectA.get();
        const GameObject* b = p.objectB.get();
        if ((a == &volume && p.aIsTrigger && b == &other) || (b == &volume && p.bIsTrigger && a == &other)) return true;
    }
    return false;
}

bool PhysicsWorld::hasTrigger(const GameObject& object) {
    impl_->flushPending();
    // The cast serves the lookup alone, as the map is keyed by non-const pointers.
    auto it = impl_->objects.find(const_cast<GameObject*>(&object));
    if (it == impl_->objects.end()) return false;
    for (auto& e : it->second.entries)
        if (e->trigger) return true;
    return false;
}

void PhysicsWorld::syncTransforms() { impl_->syncForQuery(true); }

// Only queued, so an object whose components are enabled one after another is built once, at the
// next step or query.
void PhysicsWorld::componentEnabled(Component& c) { impl_->pending.emplace_back(&c.gameObject()); }

void PhysicsWorld::componentDisabled(Component& c) {
    GameObject& go = c.gameObject();
    // Deactivated or disabled: report leaving. Enabled on an active object means it is being
    // destroyed: report leaving for an explicit destroy, not for a whole scene being unloaded.
    bool deliverNow = !(go.activeInHierarchy() && c.enabled()) || destroyQueuedUp(go);
    // Pairs are tracked by entry key, which may not be `c` itself: disabling one collider of a
    // compound ends the pairs of its rigid body. The keys are collected now because
    // `removeEntries` destroys the entries that hold them.
    std::set<Component*> keys;
    if (auto it = impl_->objects.find(&go); it != impl_->objects.end())
        for (auto& e : it->second.entries) {
            bool involved = e->key == &c || e->body == &c || e->capsule == &c ||
                            std::find(e->colliders.begin(), e->colliders.end(), &c) != e->colliders.end();
            if (involved) keys.insert(e->key);
        }
    impl_->removeEntries(go, &c);
    if (deliverNow) {
        for (Component* k : keys) impl_->endPairsOf(k, true);
    } else {
        // Unloading: the pairs end silently.
        for (Component* k : keys)
            for (auto* pairs : {&impl_->triggerPairs, &impl_->contactPairs})
                for (auto it = pairs->begin(); it != pairs->end();)
                    it = (it->first.first == k || it->first.second == k) ? pairs->erase(it) : std::next(it);
    }
    // The object's other physics components are rebuilt without this one.
    if (go.alive()) impl_->pending.emplace_back(&go);
}

}  // namespace eng
