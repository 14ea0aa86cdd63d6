#include "engine/physics/physics.h"

#include "engine/platform/log.h"

namespace eng {
namespace {
PhysicsWorld* world() {
    PhysicsWorld* w = PhysicsWorld::find();
    static bool warned = false;
    if (!w && !warned) {
        warned = true;
        log("Physics: no physics world in this engine; queries find nothing");
    }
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
