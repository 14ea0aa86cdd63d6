#pragma once
// GameSounds: the game's sounds, made in code at start-up (there are no audio files). Each clip
// carries the name the game's clip catalogue knows it by, which is also what the state dump's
// "sound" member lists. Built once, in parallel, on first use, then shared for the process.
#include <string>

#include "engine/audio/clip_synthesis.h"

enum class GameSound {
    MenuMusic,   // calm looping menu theme (stereo)
    LevelMusic,  // tense looping level theme (stereo)
    ButtonClick,
    LevelFailed,   // jingle
    LevelSuccess,  // jingle
    EvilLaugh,
    MagicShimmer,
    DoorCreak,
    DrawerSlide,
    WrongCode,  // buzz
    MonsterDeath,
    RifleShot,
    RocketShot,
    EmptyGunClick,
    // The monsters' warnings, on top of the fourteen above.
    MonsterStep,
    MonsterGrunt,
    Heartbeat,
    ChaseMusic,  // looping layer over the level theme (stereo)
    Explosion,   // where a rocket lands
    BulletHit,   // where a rifle round lands
    Count
};

class GameSounds {
public:
    static constexpr size_t kCount = static_cast<size_t>(GameSound::Count);

    // The process-wide set, built on the first call (thread-safe).
    static const GameSounds& shared();
    // A fresh set; shared() is what the program uses.
    static GameSounds build();

    const eng::AudioClipPtr& get(GameSound s) const { return clips_.at(static_cast<size_t>(s)); }
    // By clip name; nullptr when there is none.
    eng::AudioClipPtr find(const std::string& name) const { return clips_.find(name); }
    const std::vector<eng::AudioClipPtr>& all() const { return clips_.all(); }
    double buildSeconds() const { return clips_.buildSeconds(); }

    static const char* clipName(GameSound s);
    // The music tracks loop; everything else is a one-shot effect.
    static bool isMusic(GameSound s) {
        return s == GameSound::MenuMusic || s == GameSound::LevelMusic || s == GameSound::ChaseMusic;
    }

private:
    explicit GameSounds(eng::SynthesisedClips clips) : clips_(std::move(clips)) {}
    eng::SynthesisedClips clips_;
};
