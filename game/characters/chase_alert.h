#pragma once
// ChaseAlert: tells the player a monster is after them. While any of the watched monsters is
// chasing (and none has caught the player), red bars pulse at the edges of the screen and the chase
// layer plays over the music, so a chase from behind or from off to one side is not a surprise;
// they go as soon as no monster chases. While a monster is within twice its catching distance the
// player's heart beats, quicker the closer it is. It reads the monsters' states and changes nothing
// of theirs.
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

    // Seconds between heartbeats with a monster at twice its catching distance, and at it.
    static constexpr float kSlowBeat = 0.95f, kFastBeat = 0.45f;

    // Whether a watched monster chases now and none has caught the player.
    bool chased() const;
    // The nearest watched monster's distance over its catching distance (1: at it, 2: twice as far),
    // or a large number when none is close or one has caught the player.
    float closeness() const;
    // Seconds between heartbeats now; 0 while none beats.
    float beatInterval() const;

    void start() override;
    void update() override;
    void onDisable() override;

private:
    void sound(bool chasing);

    double shownAt_ = 0.0;
    bool layerOn_ = false;
    float beatIn_ = 0.0f;
};
