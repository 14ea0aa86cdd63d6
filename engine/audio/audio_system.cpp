/*
 * Owns the backend that plays the voices, tracks the sources and listeners that register
 * themselves, and works out how spatial sources sound. Each frame endFrame() places the active
 * spatial sources, then updates the backend; a spatial source also asks for placement just before
 * it starts a voice. Play requests pass through notePlayed(), whose counter decides which loop
 * counts as the music. Sources and listeners are held by plain pointer, so they must remove
 * themselves before they go.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/late_device_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/spatial_audio.h"
#include "engine/platform/log.h"
#include "engine/platform/target.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace eng {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<HeadlessAudioBackend>();
    if (Engine* e = Engine::current()) {
        // The callback captures this, so the destructor has to unregister it; dumpRegistered_
        // records that there is something to unregister.
        e->automation().registerDumpMember("sound", [this] { return soundDump(); });
        dumpRegistered_ = true;
    }
}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system; with their pointer cleared, their later stop() or destructor
    // does not reach into it.
    for (AudioSource* s : sources_) s->detachFromSystem();
    if (Engine* e = Engine::current(); e && dumpRegistered_) e->automation().unregisterDumpMember("sound");
}

std::unique_ptr<AudioBackend> AudioSystem::makeBackend(bool headless) {
    if (headless)
        return std::make_unique<HeadlessAudioBackend>(HeadlessAudioBackend::Clock{},
                                                      HeadlessAudioBackend::ClipWait::WaitForSamples);
    std::string why;
    // A failed open is not fatal: the reason is logged and a silent backend returned in its place.
    if (auto device = SdlAudioBackend::open(&why)) {
        log("[Audio] device open: " + std::to_string(device->deviceFrequency()) + " Hz, " +
            std::to_string(device->deviceChannels()) + " channels");
        return device;
    }
    log("[Audio] cannot open the audio device (" + why + "); sound is off for this run");
    return std::make_unique<HeadlessAudioBackend>();
}

std::unique_ptr<AudioBackend> AudioSystem::programBackend(bool headless) {
    if (headless) return makeBackend(true);
    // The page's audio lives on its main thread, and opening it there takes no time worth a worker.
    if (kBrowserBuild) return makeBackend(false);
    return std::make_unique<LateDeviceBackend>([] { return makeBackend(false); });
}

AudioSystem& AudioSystem::addHeadless(Engine& e) {
    return e.addSubsystem<AudioSystem>(std::make_unique<HeadlessAudioBackend>());
}

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::current();
    return e ? e->subsystem<AudioSystem>() : nullptr;
}

HeadlessAudioBackend* AudioSystem::recorder() const {
    AudioBackend* b = backend_.get();
    // The late backend is looked through, since makeBackend() may have handed it a silent
    // recorder. A null device casts to null.
    if (auto* late = dynamic_cast<LateDeviceBackend*>(b)) b = late->device();
    return dynamic_cast<HeadlessAudioBackend*>(b);
}

void AudioSystem::endFrame() {
    for (AudioSource* s : sources_)
        if (s->spatial && s->isActiveAndEnabled()) placeNow(*s);
    backend_->update();
}

double AudioSystem::now() const {
    Engine* e = Engine::current();
    return e ? e->time().unscaledTime : 0.0;
}

void AudioSystem::placeNow(AudioSource& s) {
    AudioSource::Placement p = s.placement();
    const AudioListener* ears = listener();
    if (!ears) return;  // heard as it was last, until someone listens again
    const Ears at{ears->transform().position(), ears->transform().right()};
    const glm::vec3 from = s.transform().position();
    const double t = now();
    // lookedAt starts at -1e9, so a value below -1e8 means never looked. The step is then 1, which
    // takes muffle straight to its target: a sound that starts behind a wall is dull at once.
    const bool first = p.lookedAt < -1e8;
    p.distance = glm::distance(at.position, from);
    p.distanceGain = distanceGain(p.distance, s.minDistance, s.maxDistance);
    // Distance, gain and pan follow every call; the line is looked along only once kLookEvery
    // seconds have passed, and muffle keeps its value in between.
    if (t - p.lookedAt >= kLookEvery) {
        // Nothing to muffle where nothing is heard; a source at the ears is never behind a wall.
        p.blocked = occlusion_ && p.distanceGain > 0.0f && p.distance > 0.3f && occlusion_(at.position, from);
        // Eased from the last look, so a sound that goes behind a corner dulls over a moment.
        const float step = first ? 1.0f : static_cast<float>(t - p.lookedAt) / kMuffleSeconds;
        const float target = p.blocked ? 1.0f : 0.0f;
        // Moves by at most step and never overshoots: after a tenth of kMuffleSeconds, 0.4 becomes
        // 0.5 on the way to 1, while 0.95 gains just the missing 0.05.
        p.muffle += std::clamp(target - p.muffle, -step, step);
        p.lookedAt = t;
    }
    p.voice.pan = panFor(at, from);
    p.voice.lowPassHz = lowPassFor(p.muffle);
    s.place(p);
}

void AudioSystem::attach(AudioSource& s) {
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::detach(AudioSource& s) { std::erase(sources_, &s); }

void AudioSystem::addListener(AudioListener& l) {
    // Adding again moves the listener to the back, so the list stays in order of enabling without
    // duplicates.
    std::erase(listeners_, &l);
    listeners_.push_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) { std::erase(listeners_, &l); }

uint64_t AudioSystem::notePlayed(const std::string& clipName, bool isEffect, bool placed) {
    // Placed effects are counted by name, unplaced ones listed in order, and loops recorded in
    // neither; each still takes a sequence number.
    if (placed && isEffect)
        ++placedEffects_[clipName];
    else if (isEffect)
        effects_.push_back(clipName);
    return ++playSeq_;
}

const AudioSource* AudioSystem::musicSource() const {
    const AudioSource* playing = nullptr;
    const AudioSource* latest = nullptr;
    for (const AudioSource* s : sources_) {
        if (!s->loop() || !s->clip() || s->spatial || s->musicLayer) continue;
        if (!latest || s->lastPlaySeq() > latest->lastPlaySeq()) latest = s;
        if (s->mainVoicePlaying() && (!playing || s->lastPlaySeq() > playing->lastPlaySeq())) playing = s;
    }
    // A loop that is sounding beats a newer one that is not: with number 3 playing and number 7
    // stopped, 3 is the music, and 7 only once 3 has stopped too. Null when no source qualifies.
    return playing ? playing : latest;
}

std::string AudioSystem::musicClip() const {
    const AudioSource* s = musicSource();
    return s ? s->clip()->name() : std::string();
}

bool AudioSystem::musicPlaying() const {
    const AudioSource* s = musicSource();
    return !paused_ && s && s->mainVoicePlaying();
}

void AudioSystem::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    backend_->setPaused(paused);
    log(paused ? "[Audio] paused in the background" : "[Audio] resumed");
}

// An enabled spatial source is listed even while silent; an unplaced loop only while its main
// voice plays. Music layers appear among the loops although musicSource() skips them.
nlohmann::json AudioSystem::soundDump() const {
    nlohmann::json loops = nlohmann::json::array(), spatial = nlohmann::json::array();
    for (const AudioSource* s : sources_) {
        if (s->spatial && s->isActiveAndEnabled()) {
            const AudioSource::Placement& p = s->placement();
            spatial.push_back({{"source", s->gameObject().path()},
                               {"clip", s->lastClip()},
                               {"playing", s->isPlaying()},
                               {"gain", s->heardGain()},
                               {"pan", p.voice.pan},
                               {"muffled", p.muffle >= 0.5f},
                               {"distance", p.distance}});
        } else if (!s->spatial && s->loop() && s->clip() && s->mainVoicePlaying()) {
            loops.push_back({{"clip", s->clip()->name()}, {"gain", s->heardGain()}});
        }
    }
    return {{"music", musicClip()}, {"musicPlaying", musicPlaying()}, {"effects", effects_}, {"loops", loops},
            {"spatial", spatial},   {"placedEffects", placedEffects_}};
}

}  // namespace eng
