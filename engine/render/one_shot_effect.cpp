/*
 * Ages the object every late update and queues its destruction when the effect ends or the time
 * limit passes.
 */
#include "engine/render/one_shot_effect.h"

#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace eng {

void OneShotEffect::lateUpdate() {
    if (gameObject().destroyQueued()) return;
    age_ += time().deltaTime;
    std::vector<ParticleSystem*> systems;
    gameObject().getComponentsInChildren<ParticleSystem>(systems);
    bool playing = false;
    for (ParticleSystem* p : systems) playing = playing || p->isPlaying();
    // With no particle system found, the object goes at once.
    if (!playing || age_ >= maxLifetime) destroy(&gameObject());
}

}  // namespace eng
