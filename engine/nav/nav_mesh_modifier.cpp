/*
 * Climbs from an object towards the root; a disabled modifier is passed over, so an ancestor's may
 * rule.
 */
#include "engine/nav/nav_mesh_modifier.h"

#include "engine/scene/game_object.h"

namespace eng {

const NavMeshModifier* NavMeshModifier::of(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->parent())
        if (auto* m = o->getComponent<NavMeshModifier>(); m && m->enabled()) return m;
    return nullptr;
}

}  // namespace eng
