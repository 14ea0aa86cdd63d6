/*
 * rebuild() drives this code: it removes an object's old entries, reads its components and pose
 * into one ObjectParts, lets the build functions make new entries from that and stores them in
 * `objects`. A character capsule is built beside the body or the static colliders, not instead of
 * them. The builders share newEntry for the common fields and assembleShape for the Bullet shape.
 * Bullet holds raw pointers to the entries, shapes and motion states, so an entry must outlive its
 * object's stay in the Bullet world.
 */
#include <algorithm>
#include <set>

#include "engine/physics/character_capsule.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_builder.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"

// Building the Bullet objects behind an object's physics components: a capsule for a character,
// one compound body (with the trigger volumes riding on it) for a rigid body, and one static
// object per collider otherwise.
namespace eng {

using Type = PhysicsEntry::Type;

// Only the first enabled rigid body and the first enabled capsule count; further ones are ignored.
// Enabled colliders are all taken, split by isTrigger.
PhysicsWorld::Impl::ObjectParts PhysicsWorld::Impl::partsOf(GameObject& go) {
    ObjectParts p(go);
    for (auto* b : go.getComponents<Rigidbody>())
        if (b->isActiveAndEnabled()) {
            p.body = b;
            break;
        }
    for (auto* c : go.getComponents<CharacterCapsule>())
        if (c->isActiveAndEnabled()) {
            p.capsule = c;
            break;
        }
    for (auto* c : go.getComponents<Collider>())
        if (c->isActiveAndEnabled()) (c->isTrigger ? p.triggers : p.solid).push_back(c);
    const Transform& tr = go.transform();
    p.position = tr.position();
    p.rotation = tr.rotation();
    p.scale = tr.lossyScale();
    return p;
}

std::unique_ptr<PhysicsEntry> PhysicsWorld::Impl::newEntry(const ObjectParts& p, Type type, Component* key) {
    auto e = std::make_unique<PhysicsEntry>();
    e->type = type;
    e->object = &p.go;
    e->key = key;
    e->position = p.position;
    e->rotation = p.rotation;
    e->scale = p.scale;
    // Wraps the layer into 0 to 31, the range of a 32-bit layer mask: layer 33 becomes 1.
    e->layer = p.go.layer() & 31;
    return e;
}

// Fills colliders, shapes and parts in step, so one index means the same collider in each, and a
// collider without a shape is skipped in all three. Returns false when nothing is left; the
// callers then make no Bullet object from the entry.
bool PhysicsWorld::Impl::assembleShape(PhysicsEntry& e, const ObjectParts& p, const std::vector<Collider*>& cols) {
    for (auto* c : cols) {
        ColliderShape d = c->shape();
        auto s = buildShape(d, p.scale, e.meshes);
        if (!s) {
            log("Physics: " + p.go.name() + " has an empty mesh collider; it is left out");
            continue;
        }
        e.colliders.push_back(c);
        e.shapes.push_back(d);
        e.parts.push_back(std::move(s));
    }
    if (e.parts.empty()) return false;
    // One centred collider on a static object is used directly; anything else is a compound.
    if (e.parts.size() == 1 && e.shapes[0].center == glm::vec3(0.0f) && e.type == Type::Static) {
        e.shape = std::move(e.parts[0]);
        e.parts.clear();
        return true;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(e.parts.size()));
    for (size_t i = 0; i < e.parts.size(); ++i) {
        // The Bullet pose carries no scale, so the offset is scaled here: a centre 1 up on an
        // object of scale 2 sits 2 up.
        btTransform local(btQuaternion::getIdentity(), toBt(e.shapes[i].center * p.scale));
        // The compound keeps a raw pointer to each child; e.parts holds them and must live as long
        // as the compound.
        compound->addChildShape(local, e.parts[i].get());
    }
    e.shape = std::move(compound);
    return true;
}

void PhysicsWorld::Impl::addCollisionObject(PhysicsEntry& e, btTransform pose, int flags) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.shape.get());
    obj->setWorldTransform(pose);
    obj->setCollisionFlags(flags);
    // Leads from a Bullet object back to its entry. The entry is on the heap, so moving its
    // unique_ptr between lists leaves this address valid.
    obj->setUserPointer(&e);
    // Bullet skips pairs in which neither object is active, so static objects cost nothing among
    // themselves, while kinematic ones stay awake and keep being tested.
    if (flags & btCollisionObject::CF_STATIC_OBJECT)
        obj->setActivationState(ISLAND_SLEEPING);
    else
        obj->setActivationState(DISABLE_DEACTIVATION);
    world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    e.bullet = std::move(obj);
}

void PhysicsWorld::Impl::buildCharacter(const ObjectParts& p, Entries& made) {
    CharacterCapsule* capsule = p.capsule;
    auto e = newEntry(p, Type::Character, capsule);
    e->capsule = capsule;
    // btCapsuleShape wants the distance between the cap centres, not the full height: height 1.8
    // and radius 0.3 give 1.2. A capsule shorter than its diameter becomes a ball.
    const float r = std::max(capsule->radius, 0.01f);
    e->shape = std::make_unique<btCapsuleShape>(r, std::max(capsule->height - 2.0f * r, 0.0f));
    // Records the fields as they are set, not the clamped radius, so that a comparison with the
    // component does not differ just because of the clamp.
    ColliderShape built;
    built.kind = ColliderShape::Kind::Capsule;
    built.radius = capsule->radius;
    built.height = capsule->height;
    e->shapes.push_back(built);
    // Upright whatever the object's rotation: the capsule only moves.
    addCollisionObject(*e, poseOf(p.position + capsule->center, glm::quat(1, 0, 0, 0)),
                       btCollisionObject::CF_KINEMATIC_OBJECT);
    made.push_back(std::move(e));
}

void PhysicsWorld::Impl::buildBody(const ObjectParts& p, Entries& made) {
    Rigidbody* rb = p.body;
    const bool dynamic = !rb->isKinematic();
    std::vector<Collider*> usable;
    for (auto* c : p.solid) {
        if (dynamic && c->shape().kind == ColliderShape::Kind::Mesh) {
            log("Physics: mesh collider on the moving body " + p.go.name() + " is left out");
            continue;
        }
        usable.push_back(c);
    }
    auto e = newEntry(p, dynamic ? Type::Dynamic : Type::Kinematic, rb);
    e->body = rb;
    // Without a usable solid collider no btRigidBody is made, but the volumes below are still
    // built.
    if (!usable.empty() && assembleShape(*e, p, usable)) {
        // Bullet takes mass 0 to mean a body that forces cannot move, so a dynamic body gets at
        // least 1e-4.
        const float mass = dynamic ? std::max(rb->mass(), 1e-4f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic) e->shape->calculateLocalInertia(mass, inertia);
        e->motion = std::make_unique<btDefaultMotionState>(poseOf(p.position, p.rotation));
        btRigidBody::btRigidBodyConstructionInfo info(mass, e->motion.get(), e->shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(e.get());
        if (!dynamic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // A new btRigidBody starts at rest; the velocities held by the component let motion carry
        // on across a rebuild.
        if (dynamic) {
            body->setLinearVelocity(toBt(rb->velocity_));
            body->setAngularVelocity(toBt(rb->angularVelocity_));
        }
        e->bullet = std::move(body);
        rb->settingsDirty_ = true;
        // The body was just made as the kind isKinematic() asked for, so no change of kind is
        // pending.
        rb->kinematicChanged_ = false;
        made.push_back(std::move(e));
    }
    // Volumes ride on the body, following the object's transform.
    for (auto* t : p.triggers) {
        // Keyed by the collider, not the rigid body, so each volume has touching pairs of its own.
        auto te = newEntry(p, Type::Kinematic, t);
        te->trigger = true;
        te->body = rb;
        if (assembleShape(*te, p, {t})) {
            addCollisionObject(*te, poseOf(p.position, p.rotation),
                               btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            made.push_back(std::move(te));
        }
    }
}

// One entry per collider, keyed by it, so that contacts are tracked for each collider separately.
void PhysicsWorld::Impl::buildStatic(const ObjectParts& p, Entries& made) {
    for (bool trigger : {false, true}) {
        for (auto* c : trigger ? p.triggers : p.solid) {
            auto e = newEntry(p, Type::Static, c);
            e->trigger = trigger;
            if (!assembleShape(*e, p, {c})) continue;
            const int flags =
                btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
            addCollisionObject(*e, poseOf(p.position, p.rotation), flags);
            made.push_back(std::move(e));
        }
    }
}

void PhysicsWorld::Impl::rebuild(GameObject& go) {
    // The keys are noted before the entries go. A component that has an entry again afterwards
    // keeps its pairs, so a rebuild alone does not end a touch and start it anew.
    std::set<Component*> oldKeys;
    if (auto it = objects.find(&go); it != objects.end())
        for (auto& e : it->second.entries) oldKeys.insert(e->key);
    removeEntries(go, nullptr);

    Entries made;
    // A dead or inactive object gets no new entries, so all its old keys end their pairs below.
    if (go.alive() && go.activeInHierarchy()) {
        const ObjectParts parts = partsOf(go);
        if (parts.capsule) buildCharacter(parts, made);
        if (parts.body)
            buildBody(parts, made);
        else
            buildStatic(parts, made);
    }

    std::set<Component*> newKeys;
    for (auto& e : made) newKeys.insert(e->key);
    if (!made.empty()) {
        auto& oe = objects[&go];
        oe.object.reset(&go);
        for (auto& e : made) oe.entries.push_back(std::move(e));
        oe.allStatic =
            std::all_of(oe.entries.begin(), oe.entries.end(), [](const auto& e) { return e->type == Type::Static; });
    }
    // Passing false only queues the trigger exits; game handlers do not run from here, in the
    // middle of a rebuild.
    for (Component* k : oldKeys)
        if (!newKeys.count(k)) endPairsOf(k, false);
}

}  // namespace eng
