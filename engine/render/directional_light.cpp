/*
 * Picks the brightest active light in a live scene by scanning the instances on each call.
 */
#include "engine/render/directional_light.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace eng {

glm::vec3 DirectionalLight::direction() const { return glm::normalize(transform().forward()); }

DirectionalLight* DirectionalLight::dominant() {
    DirectionalLight* best = nullptr;
    for (DirectionalLight* l : all()) {
        if (!l->isActiveAndEnabled() || !l->gameObject().scene().live()) continue;
        // The strict comparison keeps the earlier light in the list when intensities tie.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

}  // namespace eng
