#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>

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

// Shared by copies of a deferred clip, so whichever reads first makes them for all.
struct AudioClip::Pending {
    std::mutex mutex;
    std::atomic<bool> done{false};
    std::function<std::vector<float>()> make;
    std::shared_future<void> after;       // what a worker started by prepare() waits for first
    std::future<std::vector<float>> job;  // valid when started on a worker
    std::vector<float> samples;
};

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::shared_ptr<Pending> pending)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      pending_(std::move(pending)) {
    assert(channels == 1 || channels == 2);
}

std::shared_ptr<AudioClip> AudioClip::deferred(std::string name, int channels, std::function<std::vector<float>()> make,
                                               bool startNow, int sampleRate) {
    auto pending = std::make_shared<Pending>();
    if (startNow && make)
        pending->job = std::async(std::launch::async, std::move(make));
    else
        pending->make = std::move(make);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, sampleRate, std::move(pending)));
}

std::shared_ptr<AudioClip> AudioClip::onRequest(std::string name, int channels,
                                                std::function<std::vector<float>()> make,
                                                std::shared_future<void> after, int sampleRate) {
    auto pending = std::make_shared<Pending>();
    pending->make = std::move(make);
    pending->after = std::move(after);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, sampleRate, std::move(pending)));
}

void AudioClip::prepare() const {
    if (!pending_ || pending_->done.load(std::memory_order_acquire)) return;
    Pending& p = *pending_;
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.done.load(std::memory_order_relaxed) || p.job.valid()) return;
    if (!p.make) {  // nothing to make: a silent clip, ready now
        p.done.store(true, std::memory_order_release);
        return;
    }
    p.job = std::async(std::launch::async, [make = std::move(p.make), after = std::move(p.after)] {
        if (after.valid()) after.wait();
        return make();
    });
    p.make = nullptr;
}

bool AudioClip::ready() const {
    if (!pending_ || pending_->done.load(std::memory_order_acquire)) return true;
    std::lock_guard<std::mutex> lock(pending_->mutex);
    return pending_->job.valid() && pending_->job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const std::vector<float>& AudioClip::samples() const {
    if (!pending_) return samples_;
    Pending& p = *pending_;
    if (p.done.load(std::memory_order_acquire)) return p.samples;
    std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.done.load(std::memory_order_relaxed)) {
        if (p.job.valid())
            p.samples = p.job.get();
        else if (p.make)
            p.samples = p.make();
        p.make = nullptr;
        // A trailing partial frame would desynchronise the channels: drop it.
        p.samples.resize(p.samples.size() - p.samples.size() % static_cast<size_t>(channels_));
        p.done.store(true, std::memory_order_release);
    }
    return p.samples;
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int channels, const std::vector<int16_t>& pcm,
                                                int sampleRate) {
    std::vector<float> f(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) f[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), channels, std::move(f), sampleRate);
}

std::vector<int16_t> AudioClip::toPcm16() const {
    const std::vector<float>& samples = this->samples();
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float v = std::clamp(samples[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : samples()) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    const std::vector<float>& samples = this->samples();
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace eng
