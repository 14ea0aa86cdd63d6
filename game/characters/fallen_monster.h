#pragma once
// FallenMonster: what a shot monster leaves behind for a moment, so that a hit reads at a glance
// even from across the yard: a copy of its figure, in the pose it was hit in and without any of
// its behaviour, that flashes white, is knocked back away from the shooter and topples over, lies
// there a little, sinks into the ground and is gone. Runs in scaled time.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace eng {
class MeshRenderer;
}

class FallenMonster : public eng::Component {
    ENG_COMPONENT(FallenMonster)
public:
    static constexpr float kFlashSeconds = 0.25f;
    static constexpr float kFallSeconds = 0.45f;
    static constexpr float kLieSeconds = 0.9f;
    static constexpr float kSinkSeconds = 0.6f;
    static constexpr float kKnockMetres = 0.9f;
    static constexpr float kSinkMetres = 1.2f;

    // Leaves the fallen copy of `figure` (a monster's model, a child of `monster`) where the
    // monster stands, knocked away from `shooter`. Returns the copy's object.
    static eng::GameObject& leave(const eng::GameObject& monster, const eng::GameObject& figure, glm::vec3 shooter);

    // Seconds since it fell.
    float age() const { return age_; }
    // How white the flash still is, 1 at the hit and 0 once it is over.
    float flash() const;

    void update() override;

private:
    void setUp(glm::vec3 away);

    glm::vec3 start_{0.0f};
    glm::vec3 away_{0.0f, 0.0f, 1.0f};
    glm::quat upright_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat fallen_{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::pair<eng::Ref<eng::MeshRenderer>, glm::vec3>> glow_;  // each part's own emission
    float age_ = 0.0f;
};
