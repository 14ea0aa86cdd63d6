/*
 * Simulates playback by bookkeeping: play() gives each voice an end time on the clock and logs the
 * request, and isPlaying() and playingCount() compare that time with now. update() sets the end
 * time of voices whose clip has since been made and drops those that have ended. Calls on a voice
 * already dropped do nothing or return defaults, while its request stays in the log.
 */
#include "engine/audio/headless_audio_backend.h"

#include <algorithm>
#include <limits>

#include "engine/scene/engine.h"

namespace eng {

HeadlessAudioBackend::HeadlessAudioBackend(Clock clock, ClipWait clipWait)
    : clock_(std::move(clock)), clipWait_(clipWait) {}

double HeadlessAudioBackend::now() const {
    if (clock_) return clock_();
    Engine* e = Engine::current();
    return e ? e->time().unscaledTime : 0.0;
}

VoiceId HeadlessAudioBackend::playInStepWith(const AudioClipPtr& clip, bool loop, float gain, VoiceId lead) {
    const VoiceId id = play(clip, loop, gain);
    // play() has just pushed this voice's request, so back() is the right one; with id 0 nothing
    // was pushed.
    if (id) requests_.back().inStepWith = lead;
    return id;
}

VoiceId HeadlessAudioBackend::play(const AudioClipPtr& clip, bool loop, float gain) {
    if (!clip) return 0;
    const double t = now();
    const VoiceId id = nextId_++;
    // A clip still being made counts as started (it plays once made) without holding the frame up;
    // one made on request starts being made now.
    if (clipWait_ == ClipWait::WaitForSamples) clip->pcm();
    const bool ready = clip->ready();
    if (!ready) clip->prepare();
    const bool waiting = !loop && !ready;
    // A ready 0.5 s one-shot played at t = 2.0 ends at 2.5: still playing at 2.4, no longer at
    // 2.5. One not ready gets infinity, so it cannot end before update() sees its clip made.
    const double end = loop || waiting ? std::numeric_limits<double>::infinity() : t + clip->length();
    voices_[id] = Voice{end, std::clamp(gain, 0.0f, 1.0f), waiting ? clip : nullptr, {}};
    requests_.push_back(Request{clip->name(), loop, std::clamp(gain, 0.0f, 1.0f), t, id, 0});
    return id;
}

void HeadlessAudioBackend::stop(VoiceId voice) { voices_.erase(voice); }

void HeadlessAudioBackend::setGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = std::clamp(gain, 0.0f, 1.0f);
}

void HeadlessAudioBackend::setPlacement(VoiceId voice, VoicePlacement placement) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.placement = placement;
}

VoicePlacement HeadlessAudioBackend::placement(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? VoicePlacement{} : it->second.placement;
}

bool HeadlessAudioBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && now() < it->second.endsAt;
}

float HeadlessAudioBackend::gain(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.gain;
}

size_t HeadlessAudioBackend::playingCount() const {
    const double t = now();
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [t](auto& v) { return t < v.second.endsAt; }));
}

void HeadlessAudioBackend::update() {
    const double t = now();
    for (auto& [id, v] : voices_)
        if (v.waitingFor && v.waitingFor->ready()) {
            // The length counts from this update, not from the request: a 0.5 s clip found ready
            // at t = 3.0 ends at 3.5.
            v.endsAt = t + v.waitingFor->length();
            v.waitingFor = nullptr;
        }
    std::erase_if(voices_, [t](auto& v) { return t >= v.second.endsAt; });
}

}  // namespace eng
