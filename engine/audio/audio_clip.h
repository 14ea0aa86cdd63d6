#pragma once
// AudioClip: a named, immutable block of sample data held in memory. Samples are float in -1..1,
// interleaved when stereo. Clips are shared (std::shared_ptr<const AudioClip>) between the sources
// that play them and the backend's device-format caches, so a clip lives as long as anyone plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // `channels` is 1 (mono) or 2 (stereo); `samples.size()` must be a multiple of it.
    AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
    // From 16-bit signed PCM.
    static std::shared_ptr<AudioClip> fromPcm16(std::string name, int channels, const std::vector<int16_t>& pcm,
                                                int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each).
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    // The samples as 16-bit signed PCM, clamped to the representable range.
    std::vector<int16_t> toPcm16() const;

    // Largest absolute sample value, and root mean square over every sample.
    float peak() const;
    float rms() const;

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
