#pragma once
// MonsterVoice: what a monster sounds like as it comes. Its footfalls as it walks (further apart as
// it runs) and a grunt now and then (more often while it chases), each played where the monster is
// on a spatial channel of its own, so that the player hears how near it is, from which side and
// whether through a wall. With captions on, a sound the player can hear gets one that says where it
// comes from. Silent once it has caught the player, and while nobody listens.
#include <glm/glm.hpp>
#include <random>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/audio_clips_source.h"

namespace eng {
class AudioSource;
}

class MonsterVoice : public eng::Component {
    ENG_COMPONENT(MonsterVoice)
public:
    static constexpr float kWalkStride = 1.1f;    // metres between footfalls, walking
    static constexpr float kRunStride = 1.7f;     // and running
    static constexpr float kVoiceHeight = 1.3f;   // metres above the feet, of a full-size monster
    static constexpr float kFullUpTo = 4.0f;      // metres: as loud as it gets
    static constexpr float kHeardUpTo = 36.0f;    // metres: silent beyond
    static constexpr float kCaptionGain = 0.12f;  // what is quieter than this is not captioned
    // Seconds between grunts, at random within these.
    static constexpr float kChaseGruntMin = 2.5f, kChaseGruntMax = 4.5f;
    static constexpr float kPatrolGruntMin = 6.0f, kPatrolGruntMax = 11.0f;
    // A move longer than this in one frame is a jump (the level placing it), not steps.
    static constexpr float kLongestStep = 3.0f;

    eng::Ref<eng::AudioSource> voice;  // on a child at the monster's mouth, made at start

    int stepsPlayed() const { return steps_; }
    int gruntsPlayed() const { return grunts_; }

    void start() override;
    void update() override;

private:
    bool sound(eng::AudioClipPtr AudioClipsSource::*clip);
    float nextGrunt(bool chasing);

    glm::vec3 last_{0.0f};
    float walked_ = 0.0f;
    float gruntIn_ = 0.0f;
    int steps_ = 0, grunts_ = 0;
    std::mt19937 rng_;
};
