#include "game/characters/monster_voice.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/characters/enemy_script.h"
#include "game/core/sound_manager.h"
#include "game/settings/captions.h"

namespace {

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// A seed of the object's path that is the same in every run, so a replayed run sounds the same.
uint32_t seedOf(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Where a sound at `at` comes from, as the listener stands: "ahead", "behind you", "to your left"
// or "to your right", and whether a wall is between.
std::string whereFrom(const eng::Transform& ears, glm::vec3 at, bool muffled) {
    const glm::vec3 d = flat(at - ears.position());
    const float length = glm::length(d);
    std::string where = "nearby";
    if (length > 0.1f) {
        const glm::vec3 dir = d / length;
        const glm::vec3 forward = flat(ears.forward()), right = flat(ears.right());
        const float ahead = glm::length(forward) > 1e-3f ? glm::dot(dir, glm::normalize(forward)) : 0.0f;
        if (ahead >= 0.7f)
            where = "ahead";
        else if (ahead <= -0.7f)
            where = "behind you";
        else
            where = glm::dot(dir, right) > 0.0f ? "to your right" : "to your left";
    }
    return muffled ? where + ", beyond a wall" : where;
}

}  // namespace

void MonsterVoice::start() {
    auto& mouth = gameObject().scene().create("Voice", &gameObject());
    mouth.transform().setLocalPosition({0.0f, kVoiceHeight, 0.0f});
    auto& source = mouth.addComponent<eng::AudioSource>();
    source.spatial = true;
    source.minDistance = kFullUpTo;
    source.maxDistance = kHeardUpTo;
    voice = &source;
    last_ = transform().position();
    rng_.seed(seedOf(gameObject().path()));
    gruntIn_ = nextGrunt(false);
}

float MonsterVoice::nextGrunt(bool chasing) {
    std::uniform_real_distribution<float> pick(chasing ? kChaseGruntMin : kPatrolGruntMin,
                                               chasing ? kChaseGruntMax : kPatrolGruntMax);
    return pick(rng_);
}

void MonsterVoice::update() {
    const EnemyScript* e = gameObject().getComponent<EnemyScript>();
    if (!e || e->check) return;  // a catch speaks for itself
    const glm::vec3 here = transform().position();
    const float moved = glm::length(flat(here - last_));
    last_ = here;
    const bool chasing = e->currentState == EnemyStates::Chasing;
    if (moved <= kLongestStep) walked_ += moved;
    const float stride = chasing ? kRunStride : kWalkStride;
    if (walked_ >= stride) {
        walked_ = std::fmod(walked_, stride);
        if (sound(&AudioClipsSource::MonsterStep)) ++steps_;
    }
    gruntIn_ -= eng::time().deltaTime;
    if (gruntIn_ <= 0.0f) {
        // Sooner when it has just started a chase than a whole patrol's wait.
        gruntIn_ = nextGrunt(chasing);
        if (sound(&AudioClipsSource::MonsterGrunt)) ++grunts_;
    }
}

bool MonsterVoice::sound(eng::AudioClipPtr AudioClipsSource::*clip) {
    eng::AudioSource* source = voice.get();
    eng::AudioSystem* audio = eng::AudioSystem::current();
    const eng::AudioListener* ears = audio ? audio->listener() : nullptr;
    const AudioClipsSource* clips = AudioClipsSource::Instance.get();
    SoundManager* service = SoundManager::live();
    if (!source || !ears || !clips || !service) return false;
    // Too far off to be heard: no voice spent on it.
    if (glm::distance(ears->transform().position(), source->transform().position()) >= kHeardUpTo) return false;
    const eng::AudioClipPtr& c = clips->*clip;
    if (!c || !service->PlayPlacedEffect(*source, c)) return false;
    const eng::AudioSource::Placement& p = source->placement();
    if (p.distanceGain >= kCaptionGain)
        Captions::heardFrom(c->name(), whereFrom(ears->transform(), source->transform().position(), p.muffle >= 0.5f));
    return true;
}
