#pragma once
// What plays sound for the AudioSystem: the audio device fed by the game's own mixer, or the
// silent recorder used headless and in tests. Each play request starts one voice; a voice ends by
// itself when a non-looping clip runs out, or when it is stopped. Main thread only.
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace eng {

// 0 is never a voice: it stands for "did not start".
using VoiceId = uint64_t;

// Where a voice sits between the speakers and how dull it sounds: `pan` from -1 (left only) through
// 0 (both, as an unplaced voice plays) to 1 (right only); `lowPassHz` the cutoff of a one-pole low
// pass over the voice, 0 for none (sound through a wall loses its highs).
struct VoicePlacement {
    float pan = 0.0f;
    float lowPassHz = 0.0f;
    bool operator==(const VoicePlacement&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts `clip` from its beginning at `gain` (0..1); with `loop` it repeats until stopped.
    virtual VoiceId play(const AudioClipPtr& clip, bool loop, float gain) = 0;
    // As play(), but in step with the looping voice `lead`: it starts as far into `clip` as `lead`
    // is into its own clip (wrapped at `clip`'s end), so that two loops of the same tempo keep the
    // same beat. A backend that cannot, or a lead that has ended, starts it from its beginning.
    virtual VoiceId playInStepWith(const AudioClipPtr& clip, bool loop, float gain, VoiceId /*lead*/) {
        return play(clip, loop, gain);
    }
    virtual void stop(VoiceId voice) = 0;
    virtual void setGain(VoiceId voice, float gain) = 0;
    // A voice starts unplaced (pan 0, no low pass) and keeps the placement last set.
    virtual void setPlacement(VoiceId voice, VoicePlacement placement) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Once a frame: lets the backend forget voices that have ended.
    virtual void update() {}
    // Holds every voice where it is (the application is in the background), or lets them go on;
    // voices started while held wait too.
    virtual void setPaused(bool /*paused*/) {}
};

}  // namespace eng
