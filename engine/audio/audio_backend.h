#pragma once
// What plays sound for the AudioSystem: the audio device fed by the game's own mixer, or the
// silent recorder used headless and in tests. Each play request starts one voice; a voice ends by
// itself when a non-looping clip runs out, or when it is stopped. Main thread only.
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace eng {

// 0 is never a voice: it stands for "did not start".
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts `clip` from its beginning at `gain` (0..1); with `loop` it repeats until stopped.
    virtual VoiceId play(const AudioClipPtr& clip, bool loop, float gain) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setGain(VoiceId voice, float gain) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Once a frame: lets the backend forget voices that have ended.
    virtual void update() {}
    // Holds every voice where it is (the application is in the background), or lets them go on;
    // voices started while held wait too.
    virtual void setPaused(bool /*paused*/) {}
};

}  // namespace eng
