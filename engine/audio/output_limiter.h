#pragma once
// A peak limiter on the mixed output, the last stage before the device. Sounds are mixed with
// headroom, but a burst (two clicks in one frame over the music) can still add up past full
// scale; the limiter turns the whole mix down at once when a sample would pass the ceiling and
// lets it come back slowly, so nothing clips and a single loud moment does not pump.
// Not thread-safe: one instance belongs to the audio thread that calls process().
#include <cstddef>

namespace eng {

class OutputLimiter {
public:
    // `ceiling`: the largest magnitude that leaves (0..1); `releaseSeconds`: how long the gain
    // takes to come most of the way back after a peak.
    explicit OutputLimiter(int sampleRate = 44100, float ceiling = 0.891f, float releaseSeconds = 0.25f);

    // Limits `frames` frames of interleaved float samples in place.
    void process(float* samples, size_t frames, int channels);
    float gain() const { return gain_; }
    float ceiling() const { return ceiling_; }

private:
    float ceiling_;
    float release_;  // fraction of the way back to unity per frame
    float gain_ = 1.0f;
};

}  // namespace eng
