/*
 * Turns play requests into backend voices: one main voice plus a list of one-shots. The
 * AudioSystem is looked up on first need, attached to and remembered. Changes of volume, mute or
 * distance end in applyGain(), which resends the gain of the main voice and the one-shots;
 * AudioSystem delivers positions through place(). The system keeps a plain pointer to the channel,
 * so it must detach before it dies.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"

namespace eng {

// Voices, the system pointer, the placement and heldSilent_ start at their defaults, so a copy
// attaches itself on first use and does not inherit an outside hold.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      mute_(other.mute_) {
    musicLayer = other.musicLayer;
    spatial = other.spatial;
    minDistance = other.minDistance;
    maxDistance = other.maxDistance;
}

// system_ is null once onDestroy() has run or the AudioSystem has gone first; then nothing is left
// to stop or detach.
AudioSource::~AudioSource() {
    if (system_) {
        stop();
        system_->detach(*this);
    }
}

AudioSystem* AudioSource::system() {
    if (!system_) {
        system_ = AudioSystem::current();
        if (system_) {
            system_->attach(*this);
        } else if (!warnedNoSystem_) {
            warnedNoSystem_ = true;
            log("[Audio] no AudioSystem in the engine: " + gameObject().name() + "'s AudioSource stays silent");
        }
    }
    return system_;
}

bool AudioSource::canPlay() const { return isActiveAndEnabled(); }

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    applyGain();
}

void AudioSource::setMute(bool on) {
    mute_ = on;
    applyGain();
}

void AudioSource::setHeldSilent(bool on) {
    if (heldSilent_ == on) return;
    heldSilent_ = on;
    applyGain();
}

void AudioSource::applyGain() {
    if (!system_) return;
    AudioBackend& b = system_->backend();
    if (voice_) b.setGain(voice_, gain());
    for (const OneShot& o : oneShots_) b.setGain(o.voice, gain(o.scale));
}

void AudioSource::place(const Placement& p) {
    const bool moved = p.voice != placement_.voice;
    const bool louder = p.distanceGain != placement_.distanceGain;
    // Stored before the calls below, because gain() and placeVoice() read it; the comparisons
    // above keep an unchanged placement from reaching the backend.
    placement_ = p;
    if (!system_) return;
    if (louder) applyGain();
    if (!moved) return;
    if (voice_) placeVoice(voice_);
    for (const OneShot& o : oneShots_) placeVoice(o.voice);
}

void AudioSource::placeVoice(VoiceId v) {
    if (system_ && spatial) system_->backend().setPlacement(v, placement_.voice);
}

void AudioSource::play() { start(0); }

void AudioSource::playInStepWith(const AudioSource& lead) {
    // Voice ids belong to one backend, so a lead under another system, or one that has ended,
    // gives 0: an ordinary start.
    start(lead.system_ == system_ && lead.mainVoicePlaying() ? lead.voice_ : 0);
}

void AudioSource::start(VoiceId lead) {
    if (!canPlay()) return;
    AudioSystem* sys = system();
    if (!sys) return;
    AudioBackend& b = sys->backend();
    if (voice_) b.stop(voice_);
    // Cleared even when no clip follows: play() without a clip silences the main voice and leaves
    // one-shots alone.
    voice_ = 0;
    if (!clip_) return;
    if (spatial) sys->placeNow(*this);  // heard from where it is from its first sample
    voice_ = lead ? b.playInStepWith(clip_, loop_, gain(), lead) : b.play(clip_, loop_, gain());
    if (!voice_) return;
    placeVoice(voice_);
    lastClip_ = clip_->name();
    playSeq_ = sys->notePlayed(clip_->name(), !loop_, spatial);
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || !canPlay()) return;
    AudioSystem* sys = system();
    if (!sys) return;
    pruneOneShots();
    if (spatial) sys->placeNow(*this);
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    if (VoiceId v = sys->backend().play(clip, false, gain(scale))) {
        // The scale stays with the voice so applyGain() can redo the product: at distance gain 1,
        // scale 0.5 with volume 0.8 gives 0.4, and after setVolume(0.5) it gives 0.25.
        oneShots_.push_back({v, scale});
        placeVoice(v);
        lastClip_ = clip->name();
        // The returned number is dropped, so a one-shot on a music channel does not make it the
        // newest music.
        sys->notePlayed(clip->name(), true, spatial);
    }
}

void AudioSource::stop() {
    if (!system_) return;
    AudioBackend& b = system_->backend();
    if (voice_) b.stop(voice_);
    voice_ = 0;
    for (const OneShot& o : oneShots_) b.stop(o.voice);
    oneShots_.clear();
}

void AudioSource::pruneOneShots() {
    if (!system_) return;
    AudioBackend& b = system_->backend();
    std::erase_if(oneShots_, [&b](const OneShot& o) { return !b.isPlaying(o.voice); });
}

bool AudioSource::mainVoicePlaying() const { return system_ && voice_ && system_->backend().isPlaying(voice_); }

bool AudioSource::isPlaying() const {
    if (!system_) return false;
    if (mainVoicePlaying()) return true;
    AudioBackend& b = system_->backend();
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&b](const OneShot& o) { return b.isPlaying(o.voice); });
}

void AudioSource::onEnable() {
    system();  // known to the dump from the start, even before it plays
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    stop();
    if (system_) system_->detach(*this);
    // Keeps the destructor from stopping and detaching again.
    system_ = nullptr;
}

}  // namespace eng
