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
// The same goes for the PCM when a released clip's last holder lets go of it.
constexpr size_t kTrimBytes = size_t{1} << 20;

void trimAfter(size_t bytes) {
#if defined(__GLIBC__)
    if (bytes >= kTrimBytes) malloc_trim(0);
#else
    (void)bytes;
#endif
}

AudioClip::Samples makePcm(const std::function<std::vector<float>()>& make, int channels) {
    auto* pcm = new std::vector<int16_t>(toPcm(make(), channels));
    trimAfter(pcm->size() * sizeof(float));
    return AudioClip::Samples(pcm, [](const std::vector<int16_t>* p) {
        const size_t bytes = p->size() * sizeof(int16_t);
        delete p;
        trimAfter(bytes);
    });
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, const std::vector<float>& samples, int sampleRate)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      pcm_(std::make_shared<const std::vector<int16_t>>(toPcm(samples, channels_))) {
    assert(channels == 1 || channels == 2);
}

// Shared by copies of a deferred clip, so whichever reads first makes them for all.
struct AudioClip::Pending {
    std::mutex mutex;
    std::atomic<bool> done{false};
    std::function<std::vector<float>()> make;  // kept, so that released samples can be made again
    std::shared_future<void> after;            // what a worker started by prepare() waits for first
    std::future<AudioClip::Samples> job;       // valid while started on a worker
    AudioClip::Samples pcm;                    // never null once done

    // Makes the samples, or takes the worker's, unless they are there (mutex held).
    void finish(int channels) {
        if (done.load(std::memory_order_relaxed)) return;
        if (job.valid())
            pcm = job.get();
        else if (make)
            pcm = makePcm(make, channels);
        if (!pcm) pcm = std::make_shared<const std::vector<int16_t>>();
        done.store(true, std::memory_order_release);
    }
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
    if (startNow && make) pending->job = std::async(std::launch::async, [make, ch] { return makePcm(make, ch); });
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
    p.job = std::async(std::launch::async, [make = p.make, after = p.after, ch = channels_] {
        if (after.valid()) after.wait();
        return makePcm(make, ch);
    });
}

bool AudioClip::release() const {
    if (!pending_) return false;
    Pending& p = *pending_;
    Samples old;  // let go of after the lock: now, or when the last voice playing them ends
    std::unique_lock<std::mutex> lock(p.mutex, std::try_to_lock);
    if (!lock.owns_lock() || !p.make) return false;
    if (!p.done.load(std::memory_order_relaxed)) {
        // Made on a worker and not read yet: let go of what it made; still being made: leave it.
        if (!p.job.valid() || p.job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        p.finish(channels_);
    }
    old = std::move(p.pcm);
    p.job = {};
    p.done.store(false, std::memory_order_release);
    return true;
}

bool AudioClip::ready() const {
    if (!pending_ || pending_->done.load(std::memory_order_acquire)) return true;
    // A reader making the samples holds the lock for as long as that takes: they are not there.
    std::unique_lock<std::mutex> lock(pending_->mutex, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    return pending_->job.valid() && pending_->job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const std::vector<int16_t>& AudioClip::pcm() const {
    if (!pending_) return *pcm_;
    Pending& p = *pending_;
    if (!p.done.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.finish(channels_);
    }
    return *p.pcm;
}

AudioClip::Samples AudioClip::samples() const {
    if (!pending_) return pcm_;
    std::lock_guard<std::mutex> lock(pending_->mutex);
    pending_->finish(channels_);
    return pending_->pcm;
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, int channels, std::vector<int16_t> pcm,
                                                int sampleRate) {
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, std::vector<float>{}, sampleRate);
    pcm.resize(pcm.size() - pcm.size() % static_cast<size_t>(clip->channels_));
    clip->pcm_ = std::make_shared<const std::vector<int16_t>>(std::move(pcm));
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
