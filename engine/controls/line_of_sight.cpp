/*
 * Answers sight questions with one physics line test between two points. Colliders found on an
 * object or below it settle both the point to look at and which object the line may pass through.
 * Callers hand that object and the player to the test, so neither blocks the view.
 */
#include "engine/controls/line_of_sight.h"

#include "engine/controls/first_person_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace eng {
namespace {

constexpr float kStandingEyeHeight = 1.6f;  // without a camera to say

const Collider* firstCollider(const GameObject& go, bool trigger) {
    for (const Collider* c : go.getComponents<Collider>())
        if (c->enabled() && c->isTrigger == trigger) return c;
    return nullptr;
}

// Searches depth first in child order, so an earlier child's whole subtree wins over a later
// sibling's own collider. An inactive child rules out everything below it.
const Collider* firstSolidBelow(const GameObject& go) {
    for (const auto& child : go.children()) {
        if (!child->activeSelf()) continue;
        if (const Collider* c = firstCollider(*child, false)) return c;
        if (const Collider* c = firstSolidBelow(*child)) return c;
    }
    return nullptr;
}

// The walk starts at `go` itself, so an object counts as within itself.
bool within(const GameObject& go, const GameObject& root) {
    for (const GameObject* at = &go; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

}  // namespace

glm::vec3 sightPoint(const GameObject& thing) {
    const Collider* c = firstCollider(thing, false);
    if (!c) c = firstCollider(thing, true);
    if (!c) c = firstSolidBelow(thing);
    return c ? c->worldCenter() : thing.transform().position();
}

// A thing without colliders but also without a parent is returned itself.
const GameObject& holderOf(const GameObject& thing) {
    const bool solid = firstCollider(thing, false) || firstCollider(thing, true) || firstSolidBelow(thing);
    return solid || !thing.parent() ? thing : *thing.parent();
}

glm::vec3 eyeOf(const GameObject& player) {
    if (const auto* fpc = player.getComponent<FirstPersonController>(); fpc && fpc->cameraObject)
        return fpc->cameraObject->transform().position();
    return player.transform().position() + glm::vec3(0.0f, kStandingEyeHeight, 0.0f);
}

// Without a camera, feet at y = 3 put the eye at 4.6, giving 1.6.
float eyeHeightOf(const GameObject& player) { return eyeOf(player).y - player.transform().position().y; }

bool inPlainSight(glm::vec3 eye, glm::vec3 point, std::initializer_list<const GameObject*> passing) {
    PhysicsWorld* physics = PhysicsWorld::find();
    if (!physics) return true;  // nothing can stand in the way
    return physics->lineClear(eye, point, [&](const GameObject& met) {
        for (const GameObject* root : passing)
            if (root && within(met, *root)) return true;
        return false;
    });
}

}  // namespace eng
