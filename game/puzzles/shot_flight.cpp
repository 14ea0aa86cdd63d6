/*
 * Carries a projectile along a straight line, one step per update, and replaces it with an impact
 * object at the end. fire copies the template and passes the path to launch; update then advances
 * the copy until land places the impact and destroys the round.
 */
#include "game/puzzles/shot_flight.h"

#include <glm/gtx/norm.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/engine.h"

void FaceAlong(eng::GameObject& go, glm::vec3 normal) {
    // A vector shorter than about 0.001 has no usable direction and normalising it could give
    // NaNs, so the rotation stays as it was.
    if (glm::length2(normal) < 1e-6f) return;
    go.transform().setRotation(glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(normal)));
}

ShotFlight* ShotFlight::fire(const eng::GameObject& round, glm::vec3 from, glm::vec3 to, glm::vec3 normal,
                             bool leavesImpact) {
    eng::GameObject& go = eng::engine().instantiate(round);
    auto* flight = go.getComponent<ShotFlight>();
    if (!flight) {
        eng::destroy(&go);
        return nullptr;
    }
    flight->launch(from, to, normal, leavesImpact);
    go.setActive(true);  // wakes where it sets off
    return flight;
}

void ShotFlight::launch(glm::vec3 from, glm::vec3 to, glm::vec3 normal, bool leavesImpact) {
    to_ = to;
    normal_ = normal;
    leavesImpact_ = leavesImpact;
    flying_ = true;
    transform().setPosition(from);
    if (glm::length2(to - from) > 1e-6f) transform().lookAt(to);
}

float ShotFlight::remaining() const { return flying_ ? glm::distance(transform().position(), to_) : 0.0f; }

void ShotFlight::update() {
    if (!flying_) return;
    const float step = speed * eng::time().deltaTime;
    const glm::vec3 here = transform().position();
    // At speed 150 a 0.02 s frame covers 3 m, so with 2 m left the round lands exactly on to_
    // instead of overshooting. This also catches zero distance before the normalize below.
    if (step >= glm::distance(here, to_)) {
        land();
        return;
    }
    transform().setPosition(here + glm::normalize(to_ - here) * step);
}

void ShotFlight::land() {
    flying_ = false;
    transform().setPosition(to_);
    if (impact && leavesImpact_ && glm::length2(normal_) > 1e-6f) {
        eng::GameObject& hit = eng::engine().instantiate(*impact);
        hit.transform().setPosition(to_);
        FaceAlong(hit, normal_);
        hit.setActive(true);
    }
    eng::destroy(&gameObject());
}
