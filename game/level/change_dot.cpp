/*
 * Casts a ray from the main camera along its view direction on every update and tints the
 * crosshair by the layer of the object hit. Without a camera or a crosshair it returns early and
 * the colour stays as it was.
 */
#include "game/level/change_dot.h"

#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace {
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void ChangeDot::update() {
    eng::Camera* camera = eng::Camera::main();
    if (!camera || !cross) return;
    const eng::Transform& view = camera->transform();
    eng::RaycastHit hit;
    // The length test comes first, so a zero or negative length skips the cast and counts as a
    // miss.
    if (rayLength <= 0 || !eng::Physics::raycast(view.position(), view.forward(), static_cast<float>(rayLength), hit) ||
        !hit.gameObject) {
        cross->color = kWhite;
        return;
    }
    if (hit.gameObject->layer() == eng::Layers::nameToLayer(kInteractableLayer)) {
        eng::log(hit.gameObject->name() + "In check");
        cross->color = kRed;
    } else {
        eng::log(hit.gameObject->name() + "Out check");
        cross->color = kWhite;
    }
}
