#include "game/characters/fly.h"

#include "engine/scene/engine.h"

void fly::update() {
    const float step = kStepPerTick * eng::time().deltaTime * 60.0f;
    // Along the object's own -Z, in its parent's space, as a local translation would.
    eng::Transform& t = transform();
    t.setLocalPosition(t.localPosition() + t.localRotation() * glm::vec3(0.0f, 0.0f, -step));
}
