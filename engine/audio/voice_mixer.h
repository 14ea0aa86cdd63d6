#pragma once
// The game's own mixer: sums the voices that play into interleaved float frames for the device,
// each at its gain below kHeadroom, and runs the output limiter over the sum, so that a loud
// moment is turned down instead of clipping. The device backend feeds it from the audio thread;
// it holds no lock of its own (the backend holds the device's around every call) and mix()
// neither allocates nor frees.
//
// Voices read their clip's samples in place, holding them for as long as they play: nothing is
// converted or copied per clip. A mono
// clip sounds on every device channel; a clip at another sample rate is stepped through at the
// ratio of the rates, between samples by straight-line interpolation. A placed voice is turned
// towards one side (the other side's gain falls, the near one's stays) and may run through a
// one-pole low pass of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/output_limiter.h"

namespace eng {

class VoiceMixer {
public:
    // The share of full scale a voice at gain 1 gets: room for a few sounds at once (-6 dB).
    static constexpr float kHeadroom = 0.5f;
    static constexpr size_t kMaxVoices = 64;
    // Kept for looping voices (music), so that a burst of effects can never take their place.
    static constexpr size_t kLoopVoices = 2;

    VoiceMixer(int sampleRate, int channels);
    // The pan law: a voice's gain on the left and the right channel for `pan` -1..1.
    static float leftShare(float pan);
    static float rightShare(float pan) { return leftShare(-pan); }

    // Starts `clip` (its samples must be there) from its beginning; false when every voice it
    // may have is busy, or the clip is empty.
    bool add(VoiceId id, const AudioClipPtr& clip, bool loop, float gain);
    // As add(), starting as far into `clip` (in seconds, wrapped at its end) as the voice `lead`
    // is into its own; from the beginning when `lead` is not playing.
    bool addInStepWith(VoiceId id, const AudioClipPtr& clip, bool loop, float gain, VoiceId lead);
    void remove(VoiceId id);
    void setGain(VoiceId id, float gain);
    void setPlacement(VoiceId id, VoicePlacement placement);
    // True until a one-shot has played its last sample, or the voice is removed.
    bool playing(VoiceId id) const;
    // Forgets the voices that have ended; the samples they held are handed to `released`, so
    // that the caller lets go of them outside the device's lock.
    void sweep(std::vector<AudioClip::Samples>& released);
    size_t voices() const { return voices_.size(); }

    // Fills `frames` frames of interleaved float samples with the mix (audio thread).
    void mix(float* out, size_t frames);

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

private:
    static constexpr size_t kMaxChannels = 8;
    struct Voice {
        VoiceId id = 0;
        AudioClip::Samples held;  // what `samples` points into, whatever the clip does meanwhile
        const int16_t* samples = nullptr;
        size_t frames = 0;
        int channels = 1;
        double pos = 0.0;   // in the clip's frames
        double step = 1.0;  // clip frames per output frame
        float gain = 1.0f;
        float left = 1.0f, right = 1.0f;  // the pan's share on the first two device channels
        float lowPass = 0.0f;             // the low pass's step 0..1 a sample; 0: none
        float filtered[kMaxChannels] = {};
        bool loop = false;
        bool ended = false;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    int rate_;
    int channels_;
    std::vector<Voice> voices_;  // capacity kMaxVoices from the start: never grows under the lock
    OutputLimiter limiter_;
};

}  // namespace eng
