/*
 * Shows a warning object while an active enemy is chasing and pulses the opacity of its edge
 * images, with each update asking chased() afresh.
 */
#include "game/characters/chase_alert.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "game/characters/enemy_script.h"

bool ChaseAlert::chased() const {
    bool chasing = false;
    for (const auto& ref : enemies) {
        const EnemyScript* e = ref.get();
        if (!e || !e->isActiveAndEnabled()) continue;
        // A catch is its own cutscene: no alarm over it.
        if (e->check && e->catchPlayed()) return false;
        // The loop goes on after finding a chase, since a later enemy's played catch must still
        // turn the answer to false.
        chasing = chasing || (!e->check && e->currentState == EnemyStates::Chasing);
    }
    return chasing;
}

void ChaseAlert::start() {
    if (Warning) Warning->setActive(false);
}

void ChaseAlert::update() {
    if (!Warning) return;
    const bool show = chased();
    const double now = eng::time().time;
    if (show != Warning->activeSelf()) {
        Warning->setActive(show);
        shownAt_ = now;
    }
    if (!show) return;
    // Scaled time: the pulse holds still while the game is paused.
    const double phase = (now - shownAt_) * kPulsesPerSecond * 2.0 * 3.14159265358979;
    // The cosine starts each showing at its faintest: phase 0 gives kMinAlpha, and half a pulse
    // later the factor is 1, giving kMaxAlpha.
    const float a = kMinAlpha + (kMaxAlpha - kMinAlpha) * static_cast<float>(0.5 - 0.5 * std::cos(phase));
    for (const auto& edge : edges)
        if (eng::Image* img = edge.get()) img->color.a = a;
}
