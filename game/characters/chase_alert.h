#pragma once
// ChaseAlert: tells the player a monster is after them. While any of the watched monsters is
// chasing (and none has caught the player), red bars pulse at the edges of the screen, so a chase
// from behind or from off to one side is not a surprise; they go as soon as no monster chases.
// It reads the monsters' states and changes nothing of theirs.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

class EnemyScript;

namespace eng {
class Image;
}

class ChaseAlert : public eng::Component {
    ENG_COMPONENT(ChaseAlert)
public:
    static constexpr float kPulsesPerSecond = 1.5f;
    static constexpr float kMinAlpha = 0.25f;
    static constexpr float kMaxAlpha = 0.6f;

    std::vector<eng::Ref<EnemyScript>> enemies;  // every monster of the scene
    eng::Ref<eng::GameObject> Warning;           // shown while one chases
    std::vector<eng::Ref<eng::Image>> edges;     // pulsed

    // Whether a watched monster chases now and none has caught the player.
    bool chased() const;

    void start() override;
    void update() override;

private:
    double shownAt_ = 0.0;
};
