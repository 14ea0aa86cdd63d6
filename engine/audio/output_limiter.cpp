/*
 * Derives one gain per frame from its loudest channel and applies it to all of them, which keeps
 * the stereo balance; gain_ carries over between calls, so a release can span many buffers.
 */
#include "engine/audio/output_limiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

// With the defaults release_ is about 1/11025 per frame, which closes some 63% of the gap to unity
// in 0.25 s.
OutputLimiter::OutputLimiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(std::clamp(ceiling, 0.01f, 1.0f)),
      release_(1.0f -
               std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) * static_cast<float>(std::max(sampleRate, 1))))) {}

void OutputLimiter::process(float* samples, size_t frames, int channels) {
    if (!samples || channels <= 0) return;
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * static_cast<size_t>(channels);
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(frame[c]));
        // Attack at once: the frame that would pass the ceiling is already turned down.
        const float needed = peak * gain_ > ceiling_ ? ceiling_ / peak : 1.0f;
        if (needed < gain_)
            gain_ = needed;
        else
            gain_ += (1.0f - gain_) * release_;
        // The release step can lift a steady peak slightly past the ceiling; the clamp catches
        // that.
        for (int c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain_, -ceiling_, ceiling_);
    }
}

}  // namespace eng
