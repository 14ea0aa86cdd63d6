#pragma once
// AudioClip: a named, immutable block of sample data held in memory. Samples are made as float in
// -1..1 and kept as 16-bit PCM (half the memory: the music clips are most of the game's sound),
// interleaved when stereo. Clips are shared (std::shared_ptr<const AudioClip>) between the sources
// that play them and the backend's device-format caches, so a clip lives as long as anyone plays it.
// A deferred clip knows its name and channels at once and makes its samples on a worker thread
// (at once, or when first asked for with prepare()) or on first use; whatever reads the samples
// waits for them. A deferred clip that is not playing can give its samples back (release()); they
// are made again, the same, the next time they are asked for.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // Full scale of the stored samples: a sample of kFullScale is 1.0.
    static constexpr float kFullScale = 32768.0f;

    // `channels` is 1 (mono) or 2 (stereo); `samples.size()` must be a multiple of it. Samples
    // beyond -1..1 are clamped.
    AudioClip(std::string name, int channels, const std::vector<float>& samples, int sampleRate = kDefaultSampleRate);
    // From 16-bit signed PCM.
    static std::shared_ptr<AudioClip> fromPcm16(std::string name, int channels, std::vector<int16_t> pcm,
                                                int sampleRate = kDefaultSampleRate);
    // Samples from `make`: started on a worker thread now when `startNow`, else made on the
    // thread that first reads them. `make` may be empty (a silent clip).
    static std::shared_ptr<AudioClip> deferred(std::string name, int channels, std::function<std::vector<float>()> make,
                                               bool startNow, int sampleRate = kDefaultSampleRate);
    // Samples from `make`, made on a worker thread only once prepare() asks for them, and not
    // before `after` is done (when it is valid); or on the thread that first reads them.
    static std::shared_ptr<AudioClip> onRequest(std::string name, int channels,
                                                std::function<std::vector<float>()> make,
                                                std::shared_future<void> after = {},
                                                int sampleRate = kDefaultSampleRate);
    // Starts making the samples on a worker thread if nothing has yet; returns at once. Whoever
    // is about to play the clip calls it (the backends do, for a clip that is not ready).
    void prepare() const;
    // Lets go of a deferred clip's samples, so that they are made again (the same samples) when
    // next asked for; a voice already playing them keeps its own hold on them. Nothing is let go
    // of while the samples are being made, or for a clip that was not deferred: false then. Call
    // it from the thread that plays the clips; a reference from pcm() is good until then.
    bool release() const;
    // Whether the samples are there (always, for a clip that was not deferred): reading them
    // now does not wait.
    bool ready() const;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each).
    size_t frames() const { return pcm().size() / static_cast<size_t>(channels_); }
    // Seconds.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    // The samples, interleaved 16-bit PCM.
    const std::vector<int16_t>& pcm() const;
    // The same samples, held for as long as the caller keeps the pointer (a voice playing them),
    // whatever happens to the clip meanwhile; safe from any thread.
    using Samples = std::shared_ptr<const std::vector<int16_t>>;
    Samples samples() const;
    // Sample `i` of pcm() in -1..1.
    float sample(size_t i) const { return static_cast<float>(pcm()[i]) / kFullScale; }

    // Largest absolute sample value, and root mean square over every sample.
    float peak() const;
    float rms() const;

private:
    struct Pending;
    AudioClip(std::string name, int channels, int sampleRate, std::shared_ptr<Pending> pending);
    std::string name_;
    int channels_;
    int sampleRate_;
    Samples pcm_;
    std::shared_ptr<Pending> pending_;  // deferred clips only; holds their samples once made
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
