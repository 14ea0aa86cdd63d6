#include "game/characters/chase_alert.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "game/characters/enemy_script.h"
#include "game/core/audio_clips_source.h"
#include "game/core/sound_manager.h"
#include "game/level/ui_manager.h"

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

float ChaseAlert::closeness() const {
    float nearest = 1e9f;
    for (const auto& ref : enemies) {
        const EnemyScript* e = ref.get();
        if (!e || !e->isActiveAndEnabled()) continue;
        if (e->check && e->catchPlayed()) return 1e9f;  // the catch is on: the heart has nothing to add
        if (e->check) continue;
        nearest = std::min(nearest, e->Dis / std::max(e->catchDistance(), 0.1f));
    }
    return nearest;
}

float ChaseAlert::beatInterval() const {
    const float c = closeness();
    if (c > 2.0f) return 0.0f;
    return kFastBeat + (kSlowBeat - kFastBeat) * std::clamp(c - 1.0f, 0.0f, 1.0f);
}

void ChaseAlert::start() {
    if (Warning) Warning->setActive(false);
    // Made ahead, so that the first chase's music comes in at once.
    if (AudioClipsSource::Instance && AudioClipsSource::Instance->ChaseMusic)
        AudioClipsSource::Instance->ChaseMusic->prepare();
}

void ChaseAlert::onDisable() {
    // The level is over (or its scene): the chase music goes with it.
    if (layerOn_)
        if (SoundManager* s = SoundManager::live()) s->StopChaseLayer();
    layerOn_ = false;
}

void ChaseAlert::sound(bool chasing) {
    // Nothing to warn of once the level is won or lost.
    const bool over = UIManager::instance && UIManager::instance->outcomeDecided();
    SoundManager* service = SoundManager::live();
    if (!service) return;
    const bool layer = chasing && !over;
    if (layer != layerOn_) {
        service->ChaseLayer(layer);
        layerOn_ = layer;
    }
    const float interval = over ? 0.0f : beatInterval();
    if (interval <= 0.0f) {
        beatIn_ = 0.0f;  // the first beat comes at once when a monster closes in again
        return;
    }
    beatIn_ -= eng::time().deltaTime;  // scaled: the heart holds still while the game is paused
    if (beatIn_ > 0.0f) return;
    beatIn_ = interval;
    if (AudioClipsSource::Instance) service->PlayEffect(AudioClipsSource::Instance->Heartbeat);
}

void ChaseAlert::update() {
    const bool chasing = chased();
    sound(chasing);
    if (!Warning) return;
    const bool show = chasing;
    const double now = eng::time().time;
    if (show != Warning->activeSelf()) {
        Warning->setActive(show);
        shownAt_ = now;
    }
    if (!show) return;
    // Scaled time: the pulse holds still while the game is paused.
    const double phase = (now - shownAt_) * kPulsesPerSecond * 2.0 * 3.14159265358979;
    const float a = kMinAlpha + (kMaxAlpha - kMinAlpha) * static_cast<float>(0.5 - 0.5 * std::cos(phase));
    for (const auto& edge : edges)
        if (eng::Image* img = edge.get()) img->color.a = a;
}
