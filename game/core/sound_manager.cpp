#include "game/core/sound_manager.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/audio_clips_source.h"
#include "game/core/player_settings.h"
#include "game/settings/captions.h"

namespace {

// "True"/"False" in any case, with surrounding blanks allowed.
std::optional<bool> parseBool(std::string text) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

const char* boolText(bool v) { return v ? "True" : "False"; }

bool readSwitch(const char* key, bool current) {
    std::string stored = eng::PrefsStore::instance().getString(key, boolText(current));
    if (auto v = parseBool(stored)) return *v;
    eng::log(std::string("SoundManager: stored ") + key + " is not True or False; keeping " + boolText(current));
    return current;
}

}  // namespace

void SoundManager::awake() { setUp(); }

void SoundManager::setUp() {
    if (setUp_) return;
    setUp_ = true;
    _FGAudioSource = &gameObject().addComponent<eng::AudioSource>();
    _BGAudioSource = &gameObject().addComponent<eng::AudioSource>();
    _ChaseAudioSource = &gameObject().addComponent<eng::AudioSource>();
    _ChaseAudioSource->musicLayer = true;
    // The master switch is read but not applied to the channels, which start enabled.
    _soundEnabled = readSwitch(kSoundsSettingsKey, _soundEnabled);
    _musicEnabled = readSwitch(kMusicEnabledKey, _musicEnabled);
    _effectEnabled = readSwitch(kEffectsEnabledKey, _effectEnabled);
    _BGAudioSource->setEnabled(_musicEnabled);
    _ChaseAudioSource->setEnabled(_musicEnabled);
    _FGAudioSource->setEnabled(_effectEnabled);
    // A placed sound is muffled while a wall, a door or anything else solid stands between it and
    // the player's ears.
    if (eng::AudioSystem* audio = eng::AudioSystem::current())
        audio->setOcclusionTest([](glm::vec3 ears, glm::vec3 source) {
            const glm::vec3 d = source - ears;
            const float length = glm::length(d);
            // The last stretch is the one making the sound, whose own body is no wall.
            const float reach = length - kOwnBodyReach;
            eng::RaycastHit hit;
            return reach > 0.0f && eng::Physics::raycast(ears, d / length, reach, hit);
        });
    // The player's volumes from the settings panel.
    live_ = this;
    MusicVolume(PlayerSettings::shared().get(Setting::MusicVolume) / 100.0f);
    EffectsVolume(PlayerSettings::shared().get(Setting::EffectsVolume) / 100.0f);
}

void SoundManager::PlayEffect(const eng::AudioClipPtr& clip) {
    if (clip) Captions::heard(clip->name());  // a caption, even with effects off
    if (!_soundEnabled || !clip || !_FGAudioSource) return;
    _FGAudioSource->playOneShot(clip);
}

void SoundManager::PlayEffect(const eng::AudioClipPtr& clip, bool status) {
    if (!_FGAudioSource) return;
    _FGAudioSource->setClip(clip);
    _FGAudioSource->setLoop(status);
    _FGAudioSource->play();
}

void SoundManager::PlayVocal(const eng::AudioClipPtr& clip) {
    if (clip) Captions::heard(clip->name());
    if (!_soundEnabled || !clip || !_FGAudioSource) return;
    _FGAudioSource->stop();
    _FGAudioSource->setClip(clip);
    _FGAudioSource->play();
}

void SoundManager::StopEffect(const eng::AudioClipPtr& /*clip*/) {
    if (_FGAudioSource) _FGAudioSource->stop();
}

bool SoundManager::IsEffectsPlaying() const { return _FGAudioSource && _FGAudioSource->isPlaying(); }

void SoundManager::PlayBackgroundMusic(const eng::AudioClipPtr& clip) {
    if (!_soundEnabled || !clip || !_BGAudioSource) return;
    StopChaseLayer();  // a new tune: whatever chase there was is over
    const eng::AudioClipPtr previous = _BGAudioSource->clip();
    _BGAudioSource->setClip(clip);
    _BGAudioSource->setLoop(true);
    _BGAudioSource->play();  // from the beginning, even when this clip was already playing
    // The tune it takes over from is not heard again until its own scene comes back: a made tune
    // gives its samples back (some 4 MB of a theme) and is made again, the same, for that scene.
    if (previous && previous != clip) previous->release();
}

void SoundManager::StopBackgroundMusic(const eng::AudioClipPtr& clip) {
    if (!_soundEnabled || !clip || !_BGAudioSource) return;
    _BGAudioSource->setClip(clip);
    _BGAudioSource->setLoop(true);
    _BGAudioSource->stop();
}

void SoundManager::Play() {
    if (!_defaultBGClip) {
        eng::log("Default Audio Clip is required for SoundManager ");
        return;
    }
    PlayBackgroundMusic(_defaultBGClip);
}

// Turning the master switch on again respects the player's own switches: music the player
// turned off stays off until the player turns it on.
void SoundManager::EnableSounds(bool on) {
    _soundEnabled = on;
    if (_BGAudioSource) _BGAudioSource->setEnabled(on && _musicEnabled);
    if (_ChaseAudioSource) _ChaseAudioSource->setEnabled(on && _musicEnabled);
    if (_FGAudioSource) _FGAudioSource->setEnabled(on && _effectEnabled);
}

void SoundManager::MusicEnabled(bool on) {
    bool wasOn = _musicEnabled;
    _musicEnabled = on;
    eng::PrefsStore::instance().setString(kMusicEnabledKey, boolText(on));
    if (_ChaseAudioSource) _ChaseAudioSource->setEnabled(on && _soundEnabled);
    eng::AudioSource* music = _BGAudioSource.get();
    if (!music) return;
    music->setEnabled(on && _soundEnabled);
    // Switching music back on brings the current tune back at once instead of at the next scene.
    if (on && !wasOn && _soundEnabled && music->clip() && music->loop()) music->play();
}

void SoundManager::EffectsEnabled(bool on) {
    _effectEnabled = on;
    if (_FGAudioSource) _FGAudioSource->setEnabled(on && _soundEnabled);
    eng::PrefsStore::instance().setString(kEffectsEnabledKey, boolText(on));
}

void SoundManager::MusicVolume(float value) {
    _musicVolume = std::max(value, 0.0f);
    if (_BGAudioSource) _BGAudioSource->setVolume(std::clamp(value, 0.0f, 1.0f));
    if (_ChaseAudioSource) _ChaseAudioSource->setVolume(musicLevel() * chaseLevel_);
}

float SoundManager::musicLevel() const {
    return _BGAudioSource ? _BGAudioSource->volume() : std::clamp(_musicVolume, 0.0f, 1.0f);
}

void SoundManager::ChaseLayer(bool on) {
    chaseWanted_ = on;
    eng::AudioSource* layer = _ChaseAudioSource.get();
    if (!on || !layer || layer->isPlaying()) return;
    if (!_soundEnabled || !AudioClipsSource::Instance || !AudioClipsSource::Instance->ChaseMusic) return;
    layer->setClip(AudioClipsSource::Instance->ChaseMusic);
    layer->setLoop(true);
    layer->setVolume(musicLevel() * chaseLevel_);
    // On the level theme's beat: both are at the same tempo.
    if (_BGAudioSource)
        layer->playInStepWith(*_BGAudioSource);
    else
        layer->play();
    if (layer->isPlaying()) Captions::heard(layer->clip()->name());
}

void SoundManager::StopChaseLayer() {
    chaseWanted_ = false;
    chaseLevel_ = 0.0f;
    if (_ChaseAudioSource) _ChaseAudioSource->stop();
}

void SoundManager::update() {
    eng::AudioSource* layer = _ChaseAudioSource.get();
    if (!layer || (!chaseWanted_ && chaseLevel_ == 0.0f)) return;
    // Music switched back on in the middle of a chase: the layer comes back with it.
    if (chaseWanted_ && !layer->isPlaying()) ChaseLayer(true);
    const float dt = eng::time().unscaledDeltaTime;
    chaseLevel_ = chaseWanted_ ? std::min(1.0f, chaseLevel_ + dt / kChaseFadeIn)
                               : std::max(0.0f, chaseLevel_ - dt / kChaseFadeOut);
    layer->setVolume(musicLevel() * chaseLevel_);
    if (chaseLevel_ == 0.0f) layer->stop();
}

bool SoundManager::PlayPlacedEffect(eng::AudioSource& emitter, const eng::AudioClipPtr& clip) {
    if (!_soundEnabled || !_effectEnabled || !clip) return false;
    emitter.setVolume(_FGAudioSource ? _FGAudioSource->volume() : 1.0f);
    emitter.playOneShot(clip);
    return true;
}

void SoundManager::EffectsVolume(float value) {
    _effectsVolume = std::max(value, 0.0f);
    if (_FGAudioSource) _FGAudioSource->setVolume(std::clamp(value, 0.0f, 1.0f));
}
