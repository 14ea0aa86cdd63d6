#pragma once
// ShotFlight: a round in the air, a rifle's tracer or a rocket. It flies from the muzzle to where
// the shot lands, turned along its way, and when it gets there it leaves its impact (a copy of a
// template, its up axis out of the surface) and removes itself. A shot into the open flies out of
// sight and leaves nothing. Moves in scaled time, so it holds still while the game is paused.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

class ShotFlight : public eng::Component {
    ENG_COMPONENT(ShotFlight)
public:
    float speed = 150.0f;              // metres a second
    eng::Ref<eng::GameObject> impact;  // template of what it leaves where it lands; none: nothing

    // A copy of `round` (an inactive template carrying a ShotFlight) set off from `from` to `to`. `normal` is
    // the surface's at `to`, or zero when the shot hits nothing; without `leavesImpact` it lands
    // unseen (what it hits shows the hit itself).
    static ShotFlight* fire(const eng::GameObject& round, glm::vec3 from, glm::vec3 to, glm::vec3 normal,
                            bool leavesImpact = true);

    void launch(glm::vec3 from, glm::vec3 to, glm::vec3 normal, bool leavesImpact = true);
    // Metres still to fly.
    float remaining() const;

    void update() override;

private:
    void land();

    glm::vec3 to_{0.0f};
    glm::vec3 normal_{0.0f};
    bool flying_ = false;
    bool leavesImpact_ = true;
};

// Turns `go` so that its up axis points along `normal` (a unit vector, or zero to leave it).
void FaceAlong(eng::GameObject& go, glm::vec3 normal);
