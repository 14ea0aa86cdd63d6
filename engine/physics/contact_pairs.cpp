#include <utility>
#include <vector>

#include "engine/physics/physics_world_impl.h"
#include "engine/scene/engine.h"

// Which pairs touch, and the enter, stay and exit events that come of it: gathered from Bullet's
// contact manifolds after each step, delivered after the fixed step that produced them.
namespace eng {
namespace {

using Type = PhysicsEntry::Type;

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

}  // namespace eng
