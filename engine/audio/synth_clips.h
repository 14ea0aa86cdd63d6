#pragma once
// SynthClips: the game's sounds, made in code at start-up (there are no audio files). Each clip
// carries the name the game's clip catalogue knows it by, which is also what the state dump's
// "sound" member lists. Built once, in parallel, on first use, then shared for the process.
#include <array>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

enum class SynthSound {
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
    Count
};

class SynthClips {
public:
    static constexpr size_t kCount = static_cast<size_t>(SynthSound::Count);

    // The process-wide catalogue, built on the first call (thread-safe).
    static const SynthClips& shared();
    // A fresh catalogue; shared() is what the program uses.
    static SynthClips build();

    const AudioClipPtr& get(SynthSound s) const { return clips_[static_cast<size_t>(s)]; }
    // By clip name; nullptr when there is none.
    AudioClipPtr find(const std::string& name) const;
    const std::array<AudioClipPtr, kCount>& all() const { return clips_; }
    // Wall-clock seconds the build took.
    double buildSeconds() const { return buildSeconds_; }

    static const char* clipName(SynthSound s);
    // The two music tracks loop; everything else is a one-shot effect.
    static bool isMusic(SynthSound s) { return s == SynthSound::MenuMusic || s == SynthSound::LevelMusic; }

private:
    std::array<AudioClipPtr, kCount> clips_;
    double buildSeconds_ = 0.0;
};

}  // namespace eng
