#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      samples_(std::move(samples)) {
    assert(channels == 1 || channels == 2);
    // A trailing partial frame would desynchronise the channels: drop it.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int channels, const std::vector<int16_t>& pcm,
                                                int sampleRate) {
    std::vector<float> f(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) f[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), channels, std::move(f), sampleRate);
}

std::vector<int16_t> AudioClip::toPcm16() const {
    std::vector<int16_t> out(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
        const float v = std::clamp(samples_[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace eng
