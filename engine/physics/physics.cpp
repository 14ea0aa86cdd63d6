/*
 * Forwards each static call to the physics world, looked up afresh by world(), so no pointer is
 * kept from one engine to the next. Without a world, raycast returns false and leaves hit as it
 * was, overlapSphere returns an empty list, and ignoreLayerCollision is dropped, not remembered
 * for a world made later.
 */
#include "engine/physics/physics.h"

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace eng {
namespace {
PhysicsWorld* world() {
    PhysicsWorld* w = PhysicsWorld::find();
    // Once for each engine that lacks one: a fresh engine says so again.
    static constexpr const char* kNoWorld = "Physics: no physics world in this engine; queries find nothing";
    Engine* e = Engine::current();
    // With no current engine there is nothing to remember the message by, so nothing is logged.
    if (!w && e && e->firstTime(kNoWorld)) log(kNoWorld);
    return w;
}
}  // namespace

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit, unsigned layerMask,
                      QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w && w->raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

std::vector<GameObject*> Physics::overlapSphere(glm::vec3 center, float radius, unsigned layerMask,
                                                QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w ? w->overlapSphere(center, radius, layerMask, triggers) : std::vector<GameObject*>{};
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = world()) w->ignoreLayerCollision(layerA, layerB, ignore);
}

}  // namespace eng
