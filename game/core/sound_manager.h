#pragma once
// The sound service: a music channel that loops one background clip and an effects channel that
// plays short clips on top of one another, both on the service's own object. Reached through
// SoundManager::instance() on every use; created on first use and kept across scene loads.
// On top of those: a chase layer, a second loop laid over the music and faded in and out (it
// follows the music's switch and volume), and effects placed in the world, played on a spatial
// channel of the caller's (a monster's footsteps), which follow the effects' switch and volume.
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

    // Fades the chase layer in (the catalogue's ChaseMusic, looping over the music) or out.
    void ChaseLayer(bool on);
    // Silences the chase layer at once (its level is over).
    void StopChaseLayer();
    // 0 silent .. 1 full: where the layer's fade stands.
    float chaseLevel() const { return chaseLevel_; }
    static constexpr float kChaseFadeIn = 0.8f, kChaseFadeOut = 2.0f;  // seconds, real time
    // Plays `clip` once on `emitter` (a spatial channel) when sound and effects are on, at the
    // effects' volume. Whether it got to play.
    bool PlayPlacedEffect(eng::AudioSource& emitter, const eng::AudioClipPtr& clip);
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
    eng::AudioSource* chaseChannel() const { return _ChaseAudioSource.get(); }

    void awake() override;
    void update() override;
    void onDestroy() override { markQuitting(); }

    // Metres at the sound's end of the line to the ears that are not looked along for a wall: the
    // body of what makes the sound.
    static constexpr float kOwnBodyReach = 0.7f;

private:
    // Adds the channels and reads the stored switches; safe to call more than once.
    void setUp();
    float musicLevel() const;

    bool _soundEnabled = true;
    bool _musicEnabled = true;
    bool _effectEnabled = true;
    eng::Ref<eng::AudioSource> _BGAudioSource;
    eng::Ref<eng::AudioSource> _FGAudioSource;
    eng::Ref<eng::AudioSource> _ChaseAudioSource;
    float _musicVolume = 0.0f;
    float _effectsVolume = 0.0f;
    eng::AudioClipPtr _defaultBGClip;
    bool setUp_ = false;
    bool chaseWanted_ = false;
    float chaseLevel_ = 0.0f;
    static inline eng::Ref<SoundManager> live_;
};
