#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {
namespace {

// Whole frames of `samples` as 16-bit PCM: a trailing partial frame would desynchronise the
// channels, so it is dropped.
std::vector<int16_t> toPcm(const std::vector<float>& samples, int channels) {
    std::vector<int16_t> out(samples.size() - samples.size() % static_cast<size_t>(channels));
    for (size_t i = 0; i < out.size(); ++i) {
        const float v = std::isfinite(samples[i]) ? samples[i] * AudioClip::kFullScale : 0.0f;
        out[i] = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
    }
    return out;
}

// The samples `make` makes, as PCM. A long clip's float samples are the largest block the game
// allocates: once converted, their pages go back to the system, or the allocator keeps them and
// the 16-bit copy saves nothing.
std::vector<int16_t> makePcm(const std::function<std::vector<float>()>& make, int channels) {
    std::vector<int16_t> pcm = toPcm(make(), channels);
#if defined(__GLIBC__)
    if (pcm.size() * sizeof(float) >= (size_t{1} << 20)) malloc_trim(0);
#endif
    return pcm;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, const std::vector<float>& samples, int sampleRate)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      pcm_(toPcm(samples, channels_)) {
    assert(channels == 1 || channels == 2);
}

// Shared by copies of a deferred clip, so whichever reads first makes them for all.
struct AudioClip::Pending {
    std::mutex mutex;
    std::atomic<bool> done{false};
    std::function<std::vector<float>()> make;
    std::shared_future<void> after;         // what a worker started by prepare() waits for first
    std::future<std::vector<int16_t>> job;  // valid when started on a worker
    std::vector<int16_t> pcm;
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
    const int ch = channels == 2 ? 2 : 1;
    if (startNow && make)
        pending->job = std::async(std::launch::async, [make = std::move(make), ch] { return makePcm(make, ch); });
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
    // Held: a reader is making the samples, or another caller is starting them; either way they
    // are on their way, and the caller (the frame) must not wait.
    std::unique_lock<std::mutex> lock(p.mutex, std::try_to_lock);
    if (!lock.owns_lock() || p.done.load(std::memory_order_relaxed) || p.job.valid()) return;
    if (!p.make) {  // nothing to make: a silent clip, ready now
        p.done.store(true, std::memory_order_release);
        return;
    }
    p.job = std::async(std::launch::async, [make = std::move(p.make), after = std::move(p.after), ch = channels_] {
        if (after.valid()) after.wait();
        return makePcm(make, ch);
    });
    p.make = nullptr;
}

bool AudioClip::ready() const {
    if (!pending_ || pending_->done.load(std::memory_order_acquire)) return true;
    // A reader making the samples holds the lock for as long as that takes: they are not there.
    std::unique_lock<std::mutex> lock(pending_->mutex, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    return pending_->job.valid() && pending_->job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const std::vector<int16_t>& AudioClip::pcm() const {
    if (!pending_) return pcm_;
    Pending& p = *pending_;
    if (p.done.load(std::memory_order_acquire)) return p.pcm;
    std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.done.load(std::memory_order_relaxed)) {
        if (p.job.valid())
            p.pcm = p.job.get();
        else if (p.make)
            p.pcm = makePcm(p.make, channels_);
        p.make = nullptr;
        p.done.store(true, std::memory_order_release);
    }
    return p.pcm;
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int channels, std::vector<int16_t> pcm,
                                                int sampleRate) {
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, std::vector<float>{}, sampleRate);
    pcm.resize(pcm.size() - pcm.size() % static_cast<size_t>(clip->channels_));
    clip->pcm_ = std::move(pcm);
    return clip;
}

float AudioClip::peak() const {
    int p = 0;
    for (int16_t s : pcm()) p = std::max(p, std::abs(static_cast<int>(s)));
    return static_cast<float>(p) / kFullScale;
}

float AudioClip::rms() const {
    const std::vector<int16_t>& pcm = this->pcm();
    if (pcm.empty()) return 0.0f;
    double sum = 0.0;
    for (int16_t s : pcm) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.size())) / kFullScale);
}

}  // namespace eng
