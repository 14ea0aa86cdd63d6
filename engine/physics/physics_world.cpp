#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/character_capsule.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_builder.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace eng {
namespace {

using Type = PhysicsEntry::Type;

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

struct LayerFilter : btOverlapFilterCallback {
    explicit LayerFilter(const PhysicsWorld::Impl& i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = PhysicsWorld::Impl::entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = PhysicsWorld::Impl::entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        return pairAllowed(*a, *b, impl);
    }
    const PhysicsWorld::Impl& impl;
};

bool isPhysicsComponent(Component& c) {
    return dynamic_cast<Collider*>(&c) || dynamic_cast<Rigidbody*>(&c) || dynamic_cast<CharacterCapsule*>(&c);
}

bool differs(glm::vec3 a, glm::vec3 b) { return glm::any(glm::greaterThan(glm::abs(a - b), glm::vec3(1e-5f))); }
bool differs(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) < 1.0f - 1e-7f; }

btTransform poseOf(glm::vec3 p, glm::quat q) { return btTransform(toBt(q), toBt(p)); }

// Decay rates per second (velocity falls as e^(-rate·t)) as Bullet's per-second damping fractions.
float damping(float rate) { return std::clamp(1.0f - std::exp(-std::max(rate, 0.0f)), 0.0f, 1.0f); }

bool destroyQueuedUp(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->parent())
        if (o->destroyQueued()) return true;
    return false;
}

void callEach(GameObject& self, GameObject& other, PhysicsEvent::Kind kind) {
    std::vector<Ref<Component>> comps;
    for (auto& c : self.components())
        if (c->alive() && c->awoken()) comps.emplace_back(c.get());
    Engine& e = engine();
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !other.alive()) continue;
        switch (kind) {
            case PhysicsEvent::Kind::TriggerEnter:
                e.guarded(*c, "OnTriggerEnter", [&] { c->onTriggerEnter(other); });
                break;
            case PhysicsEvent::Kind::TriggerStay:
                e.guarded(*c, "OnTriggerStay", [&] { c->onTriggerStay(other); });
                break;
            case PhysicsEvent::Kind::TriggerExit:
                e.guarded(*c, "OnTriggerExit", [&] { c->onTriggerExit(other); });
                break;
            case PhysicsEvent::Kind::CollisionEnter:
                e.guarded(*c, "OnCollisionEnter", [&] { c->onCollisionEnter(other); });
                break;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only what moved needs its bounds refreshed; static colliders are refreshed when moved.
    world.setForceUpdateAllAabbs(false);
    filter = std::make_unique<LayerFilter>(*this);
    world.getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsWorld::Impl::~Impl() {
    for (auto& [go, oe] : objects)
        for (auto& e : oe.entries) destroyEntry(*e);
    objects.clear();
}

void PhysicsWorld::Impl::destroyEntry(PhysicsEntry& e) {
    if (!e.bullet) return;
    if (auto* rb = btRigidBody::upcast(e.bullet.get()))
        world.removeRigidBody(rb);
    else
        world.removeCollisionObject(e.bullet.get());
    e.bullet.reset();
}

void PhysicsWorld::Impl::flushPending() {
    if (pending.empty()) return;
    auto list = std::move(pending);
    pending.clear();
    std::set<GameObject*> done;
    for (auto& r : list)
        if (GameObject* go = r.get(); go && done.insert(go).second) rebuild(*go);
}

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

void PhysicsWorld::Impl::rebuild(GameObject& go) {
    std::set<Component*> oldKeys;
    if (auto it = objects.find(&go); it != objects.end())
        for (auto& e : it->second.entries) oldKeys.insert(e->key);
    removeEntries(go, nullptr);

    std::vector<std::unique_ptr<PhysicsEntry>> made;
    if (go.alive() && go.activeInHierarchy()) {
        Rigidbody* rb = nullptr;
        for (auto* b : go.getComponents<Rigidbody>())
            if (b->isActiveAndEnabled()) {
                rb = b;
                break;
            }
        CharacterCapsule* capsule = nullptr;
        for (auto* c : go.getComponents<CharacterCapsule>())
            if (c->isActiveAndEnabled()) {
                capsule = c;
                break;
            }
        std::vector<Collider*> solid, triggers;
        for (auto* c : go.getComponents<Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            (c->isTrigger ? triggers : solid).push_back(c);
        }
        Transform& tr = go.transform();
        const glm::vec3 pos = tr.position(), scale = tr.lossyScale();
        const glm::quat rot = tr.rotation();
        auto base = [&](Type type, Component* key) {
            auto e = std::make_unique<PhysicsEntry>();
            e->type = type;
            e->object = &go;
            e->key = key;
            e->position = pos;
            e->rotation = rot;
            e->scale = scale;
            e->layer = go.layer() & 31;
            return e;
        };
        // One shape for the given colliders: direct when it is one centred collider.
        auto shapeFor = [&](PhysicsEntry& e, const std::vector<Collider*>& cols) -> bool {
            for (auto* c : cols) {
                ColliderShape d = c->shape();
                auto s = buildShape(d, scale, e.meshes);
                if (!s) {
                    log("Physics: " + go.name() + " has an empty mesh collider; it is left out");
                    continue;
                }
                e.colliders.push_back(c);
                e.shapes.push_back(d);
                e.parts.push_back(std::move(s));
            }
            if (e.parts.empty()) return false;
            const bool direct = e.parts.size() == 1 && e.shapes[0].center == glm::vec3(0.0f) && e.type == Type::Static;
            if (direct) {
                e.shape = std::move(e.parts[0]);
                e.parts.clear();
                return true;
            }
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e.parts.size()));
            for (size_t i = 0; i < e.parts.size(); ++i) {
                btTransform local(btQuaternion::getIdentity(), toBt(e.shapes[i].center * scale));
                compound->addChildShape(local, e.parts[i].get());
            }
            e.shape = std::move(compound);
            return true;
        };
        auto addObject = [&](PhysicsEntry& e, int flags) {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(e.shape.get());
            obj->setWorldTransform(poseOf(pos, rot));
            obj->setCollisionFlags(flags);
            obj->setUserPointer(&e);
            if (flags & btCollisionObject::CF_STATIC_OBJECT)
                obj->setActivationState(ISLAND_SLEEPING);
            else
                obj->setActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            e.bullet = std::move(obj);
        };

        if (capsule) {
            auto e = base(Type::Character, capsule);
            e->capsule = capsule;
            float r = std::max(capsule->radius, 0.01f);
            e->shape = std::make_unique<btCapsuleShape>(r, std::max(capsule->height - 2.0f * r, 0.0f));
            ColliderShape built;
            built.kind = ColliderShape::Kind::Capsule;
            built.radius = capsule->radius;
            built.height = capsule->height;
            e->shapes.push_back(built);
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(e->shape.get());
            obj->setWorldTransform(poseOf(pos + capsule->center, glm::quat(1, 0, 0, 0)));
            obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            obj->setActivationState(DISABLE_DEACTIVATION);
            obj->setUserPointer(e.get());
            world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            e->bullet = std::move(obj);
            made.push_back(std::move(e));
        }
        if (rb) {
            const bool dynamic = !rb->isKinematic();
            std::vector<Collider*> usable;
            for (auto* c : solid) {
                if (dynamic && c->shape().kind == ColliderShape::Kind::Mesh) {
                    log("Physics: mesh collider on the moving body " + go.name() + " is left out");
                    continue;
                }
                usable.push_back(c);
            }
            auto e = base(dynamic ? Type::Dynamic : Type::Kinematic, rb);
            e->body = rb;
            if (!usable.empty() && shapeFor(*e, usable)) {
                float mass = dynamic ? std::max(rb->mass(), 1e-4f) : 0.0f;
                btVector3 inertia(0, 0, 0);
                if (dynamic) e->shape->calculateLocalInertia(mass, inertia);
                e->motion = std::make_unique<btDefaultMotionState>(poseOf(pos, rot));
                btRigidBody::btRigidBodyConstructionInfo info(mass, e->motion.get(), e->shape.get(), inertia);
                auto body = std::make_unique<btRigidBody>(info);
                body->setUserPointer(e.get());
                if (!dynamic) {
                    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                    body->setActivationState(DISABLE_DEACTIVATION);
                }
                world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
                if (dynamic) {
                    body->setLinearVelocity(toBt(rb->velocity_));
                    body->setAngularVelocity(toBt(rb->angularVelocity_));
                }
                e->bullet = std::move(body);
                rb->settingsDirty_ = true;
                rb->kinematicChanged_ = false;
                made.push_back(std::move(e));
            }
            // Volumes ride on the body, following the object's transform.
            for (auto* t : triggers) {
                auto te = base(Type::Kinematic, t);
                te->trigger = true;
                te->body = rb;
                if (shapeFor(*te, {t})) {
                    addObject(*te, btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                    made.push_back(std::move(te));
                }
            }
        } else {
            for (auto* c : solid) {
                auto e = base(Type::Static, c);
                if (shapeFor(*e, {c})) {
                    addObject(*e, btCollisionObject::CF_STATIC_OBJECT);
                    made.push_back(std::move(e));
                }
            }
            for (auto* c : triggers) {
                auto e = base(Type::Static, c);
                e->trigger = true;
                if (shapeFor(*e, {c})) {
                    addObject(*e, btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                    made.push_back(std::move(e));
                }
            }
        }
    }

    std::set<Component*> newKeys;
    for (auto& e : made) newKeys.insert(e->key);
    if (!made.empty()) {
        auto& oe = objects[&go];
        oe.object.reset(&go);
        for (auto& e : made) oe.entries.push_back(std::move(e));
    }
    for (Component* k : oldKeys)
        if (!newKeys.count(k)) endPairsOf(k, false);
}

void PhysicsWorld::Impl::endPairsOf(Component* key, bool deliverNow) {
    for (auto* pairs : {&triggerPairs, &contactPairs}) {
        for (auto it = pairs->begin(); it != pairs->end();) {
            if (it->first.first != key && it->first.second != key) {
                ++it;
                continue;
            }
            if (pairs == &triggerPairs)
                events.push_back({PhysicsEvent::Kind::TriggerExit, it->second.objectA, it->second.objectB});
            it = pairs->erase(it);
        }
    }
    // Handlers may end more pairs; deliver() takes those from the same queue.
    if (deliverNow) deliver();
}

void PhysicsWorld::Impl::readTransforms() {
    std::vector<GameObject*> rebuildList;
    for (auto it = objects.begin(); it != objects.end();) {
        GameObject* go = it->second.object.get();
        if (!go) {  // destroyed without notice: drop its Bullet objects
            for (auto& e : it->second.entries) destroyEntry(*e);
            it = objects.erase(it);
            continue;
        }
        Transform& tr = go->transform();
        const glm::vec3 pos = tr.position(), scale = tr.lossyScale();
        const glm::quat rot = tr.rotation();
        bool needRebuild = false;
        for (auto& ep : it->second.entries) {
            PhysicsEntry& e = *ep;
            if (differs(scale, e.scale)) needRebuild = true;
            for (size_t i = 0; i < e.colliders.size(); ++i)
                if (!(e.colliders[i]->shape() == e.shapes[i]) || e.colliders[i]->isTrigger != e.trigger)
                    needRebuild = true;
            if (e.body && e.key == e.body &&
                (e.body->kinematicChanged_ || (e.type == Type::Dynamic) == e.body->isKinematic()))
                needRebuild = true;
            if ((go->layer() & 31) != e.layer) {
                e.layer = go->layer() & 31;
                world.refreshBroadphaseProxy(e.bullet.get());
            }
            if (e.type == Type::Character) {
                if (e.capsule->radius != e.shapes[0].radius || e.capsule->height != e.shapes[0].height)
                    needRebuild = true;
                glm::vec3 c = pos + e.capsule->center;
                if (differs(pos, e.position)) {
                    e.bullet->setWorldTransform(poseOf(c, glm::quat(1, 0, 0, 0)));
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
                    float mass = std::max(rb->mass(), 1e-4f);
                    e.shape->calculateLocalInertia(mass, inertia);
                    body->setMassProps(mass, inertia);
                    body->updateInertiaTensor();
                    body->setDamping(damping(rb->drag()), damping(rb->angularDrag()));
                    unsigned f = rb->constraints();
                    body->setLinearFactor(btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1,
                                                    f & FreezePositionZ ? 0 : 1));
                    body->setAngularFactor(btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1,
                                                     f & FreezeRotationZ ? 0 : 1));
                    if (rb->useGravity()) {
                        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                        body->setGravity(world.getGravity());
                    } else {
                        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                        body->setGravity(btVector3(0, 0, 0));
                    }
                    if (f & FreezePosition)
                        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
                    if (f & FreezeRotation)
                        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
                    body->activate(true);
                }
                if (rb->velocityDirty_) {
                    rb->velocityDirty_ = false;
                    body->setLinearVelocity(toBt(rb->velocity_) * body->getLinearFactor());
                    body->setAngularVelocity(toBt(rb->angularVelocity_) * body->getAngularFactor());
                    body->activate(true);
                }
                if (differs(pos, e.position) || differs(rot, e.rotation)) {  // moved by hand: teleport
                    btTransform t = poseOf(pos, rot);
                    body->setWorldTransform(t);
                    body->setInterpolationWorldTransform(t);
                    if (e.motion) e.motion->setWorldTransform(t);
                    body->activate(true);
                    world.updateSingleAabb(body);
                    e.position = pos;
                    e.rotation = rot;
                }
                continue;
            }
            if (differs(pos, e.position) || differs(rot, e.rotation)) {
                btTransform t = poseOf(pos, rot);
                e.bullet->setWorldTransform(t);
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
            e.position = tr.position();
            e.rotation = tr.rotation();
            e.body->velocity_ = toGlm(body->getLinearVelocity());
            e.body->angularVelocity_ = toGlm(body->getAngularVelocity());
        }
    }
}

void PhysicsWorld::Impl::gatherContacts() {
    for (auto& [k, p] : triggerPairs) p.seen = false;
    for (auto& [k, p] : contactPairs) p.seen = false;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int pts = m->getNumContacts();
        if (pts == 0) continue;
        PhysicsEntry* a = entryOf(m->getBody0());
        PhysicsEntry* b = entryOf(m->getBody1());
        if (!a || !b || a->key == b->key) continue;
        bool penetrating = false;
        for (int j = 0; j < pts && !penetrating; ++j) penetrating = m->getContactPoint(j).getDistance() < 0.0f;
        if (a->key > b->key) std::swap(a, b);
        const PairKey key{a->key, b->key};
        const bool trigger = a->trigger || b->trigger;
        if (!trigger && !(a->type == Type::Dynamic || b->type == Type::Dynamic ||
                          (a->type == Type::Character && b->body) || (b->type == Type::Character && a->body)))
            continue;
        auto& pairs = trigger ? triggerPairs : contactPairs;
        auto it = pairs.find(key);
        if (it != pairs.end()) {  // still touching while any contact point is left
            if (!it->second.seen && trigger)
                events.push_back({PhysicsEvent::Kind::TriggerStay, it->second.objectA, it->second.objectB});
            it->second.seen = true;
            continue;
        }
        if (!penetrating) continue;  // a new pair must really touch
        TrackedPair tp;
        tp.a.reset(a->key);
        tp.b.reset(b->key);
        tp.objectA.reset(a->object);
        tp.objectB.reset(b->object);
        tp.aIsTrigger = a->trigger;
        tp.bIsTrigger = b->trigger;
        tp.seen = true;
        pairs.emplace(key, tp);
        events.push_back(
            {trigger ? PhysicsEvent::Kind::TriggerEnter : PhysicsEvent::Kind::CollisionEnter, tp.objectA, tp.objectB});
    }
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (!it->second.seen) {
            events.push_back({PhysicsEvent::Kind::TriggerExit, it->second.objectA, it->second.objectB});
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = contactPairs.begin(); it != contactPairs.end();)
        it = it->second.seen ? std::next(it) : contactPairs.erase(it);
}

void PhysicsWorld::Impl::clearTriggerContacts() {
    // Volumes keep no contact memory between steps, so an overlap ends in the step it ends;
    // pairs at rest (both asleep) are not recomputed and keep theirs.
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        PhysicsEntry* a = entryOf(m->getBody0());
        PhysicsEntry* b = entryOf(m->getBody1());
        if (a && b && (a->trigger || b->trigger) && (m->getBody0()->isActive() || m->getBody1()->isActive()))
            m->clearManifold();
    }
}

void PhysicsWorld::Impl::deliverOne(const PhysicsEvent& ev) {
    GameObject* a = ev.a.get();
    GameObject* b = ev.b.get();
    if (!a || !b) return;
    callEach(*a, *b, ev.kind);
    if (a->alive() && b->alive()) callEach(*b, *a, ev.kind);
}

void PhysicsWorld::Impl::deliver() {
    if (delivering) return;
    delivering = true;
    // Handlers may end more pairs (deactivating objects); those exits join the end of the list.
    for (size_t i = 0; i < events.size(); ++i) {
        PhysicsEvent ev = events[i];
        deliverOne(ev);
    }
    events.clear();
    delivering = false;
}

void PhysicsWorld::Impl::syncForQuery(bool force) {
    flushPending();
    Engine* e = Engine::current();
    uint64_t frame = e ? e->time().frameCount : 0;
    if (force || frame != syncedFrame) {
        readTransforms();
        syncedFrame = frame;
    }
}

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

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::find() {
    Engine* e = Engine::current();
    return e ? e->subsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::fixedStep(float dt) {
    if (dt <= 0.0f) return;
    impl_->flushPending();
    impl_->readTransforms();
    impl_->clearTriggerContacts();
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->writeBackDynamic();
    impl_->gatherContacts();
}

void PhysicsWorld::afterFixedStep() { impl_->deliver(); }

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(glm::vec3 g) {
    impl_->world.setGravity(toBt(g));
    for (auto& [go, oe] : impl_->objects)
        for (auto& e : oe.entries)
            if (e->body) e->body->settingsDirty_ = true;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log("Physics: ignoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
            std::to_string(b));
        return;
    }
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
    impl_->flushPending();
    return motor_.move(capsule, desiredDelta, dt);
}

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
    auto it = impl_->objects.find(const_cast<GameObject*>(&object));
    if (it == impl_->objects.end()) return false;
    for (auto& e : it->second.entries)
        if (e->trigger) return true;
    return false;
}

void PhysicsWorld::syncTransforms() { impl_->syncForQuery(true); }

void PhysicsWorld::componentEnabled(Component& c) { impl_->pending.emplace_back(&c.gameObject()); }

void PhysicsWorld::componentDisabled(Component& c) {
    GameObject& go = c.gameObject();
    // Deactivated or disabled: report leaving. Enabled on an active object means it is being
    // destroyed: report leaving for an explicit destroy, not for a whole scene being unloaded.
    bool deliverNow = !(go.activeInHierarchy() && c.enabled()) || destroyQueuedUp(go);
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
