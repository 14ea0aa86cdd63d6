#pragma once
// The sound service: a music channel that loops one background clip and an effects channel that
// plays short clips on top of one another, both on the service's own object. Reached through
// SoundManager::instance() on every use; created on first use and kept across scene loads.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/singleton_sounds.h"

class SoundManager : public eng::Component, public SingletonSounds<SoundManager> {
    ENG_COMPONENT(SoundManager)
public:
    // Preference keys. The master switch is read only; the two channel switches are kept so a
    // player's choice in the settings panel survives a restart.
    static constexpr const char* kSoundsSettingsKey = "sounds_settings_key";
    static constexpr const char* kMusicEnabledKey = "music_enabled_key";
    static constexpr const char* kEffectsEnabledKey = "effects_enabled_key";

    void PlayEffect(const eng::AudioClipPtr& clip);
    void PlayEffect(const eng::AudioClipPtr& clip, bool status);
    void PlayVocal(const eng::AudioClipPtr& clip);
    void StopEffect(const eng::AudioClipPtr& clip);
    bool IsEffectsPlaying() const;
    // Loops `clip` on the music channel from its beginning. The tune it replaces gives back its
    // samples if it was made in code (AudioClip::release()): it is made again when next played.
    void PlayBackgroundMusic(const eng::AudioClipPtr& clip);
    void StopBackgroundMusic(const eng::AudioClipPtr& clip);
    void Play();
    void Stop() { EnableSounds(false); }
    void Pause() { EnableSounds(false); }
    void Resume() { EnableSounds(true); }

    bool EnableSounds() const { return _soundEnabled; }
    void EnableSounds(bool on);
    bool MusicEnabled() const { return _musicEnabled; }
    void MusicEnabled(bool on);
    bool EffectsEnabled() const { return _effectEnabled; }
    void EffectsEnabled(bool on);
    void MusicVolume(float value);
    void EffectsVolume(float value);
    const eng::AudioClipPtr& DefaultBGClip() const { return _defaultBGClip; }
    void DefaultBGClip(eng::AudioClipPtr clip) { _defaultBGClip = std::move(clip); }

    // The service if one is live, never creating one.
    static SoundManager* live() { return live_.get(); }

    eng::AudioSource* musicChannel() const { return _BGAudioSource.get(); }
    eng::AudioSource* effectsChannel() const { return _FGAudioSource.get(); }

    void awake() override;
    void onDestroy() override { markQuitting(); }

private:
    // Adds the channels and reads the stored switches; safe to call more than once.
    void setUp();

    bool _soundEnabled = true;
    bool _musicEnabled = true;
    bool _effectEnabled = true;
    eng::Ref<eng::AudioSource> _BGAudioSource;
    eng::Ref<eng::AudioSource> _FGAudioSource;
    float _musicVolume = 0.0f;
    float _effectsVolume = 0.0f;
    eng::AudioClipPtr _defaultBGClip;
    bool setUp_ = false;
    static inline eng::Ref<SoundManager> live_;
};
