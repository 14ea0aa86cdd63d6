#pragma once
// AudioSource: an audio channel on a GameObject. It plays one clip at a time through play()
// (looping or not) and any number of overlapping one-shots on top. A disabled channel (component
// disabled, or its object inactive) is silent: it stops what it plays and ignores play requests.
// Volume is 0..1; mute silences the channel without stopping it.
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/scene/component.h"

namespace eng {

class AudioSystem;

class AudioSource : public Component {
    ENG_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    // A copy takes the settings (clip, loop, volume, mute, playOnAwake), not what plays.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Takes effect at the next play().
    void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    // Takes effect at the next play().
    void setLoop(bool on) { loop_ = on; }
    float volume() const { return volume_; }
    // Clamped to 0..1; applies at once to everything the channel plays.
    void setVolume(float v);
    bool mute() const { return mute_; }
    // Silenced from outside the game (a full-screen advert over it), apart from the game's own
    // mute: lifting it leaves the channel as muted or unmuted as the game last set it.
    bool heldSilent() const { return heldSilent_; }
    void setHeldSilent(bool on);
    void setMute(bool on);
    // Plays the clip when the channel is enabled (or its object activated).
    bool playOnAwake = false;

    // Starts the clip from the beginning, replacing what play() started before (one-shots go on).
    void play();
    // Stops the clip and every one-shot.
    void stop();
    // Plays `clip` once on top of whatever the channel plays; volumeScale 0..1 multiplies volume.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Whether the clip or any one-shot is sounding (muted sound counts).
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // --- used by AudioSystem ---
    void detachFromSystem() { system_ = nullptr; }
    // Sequence number of the last play() request (0: never), to tell the newest music.
    uint64_t lastPlaySeq() const { return playSeq_; }
    bool mainVoicePlaying() const;

private:
    AudioSystem* system();
    bool canPlay() const;
    float gain(float scale = 1.0f) const { return mute_ || heldSilent_ ? 0.0f : volume_ * scale; }
    void applyGain();
    void pruneOneShots();

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool heldSilent_ = false;

    AudioSystem* system_ = nullptr;
    bool warnedNoSystem_ = false;
    VoiceId voice_ = 0;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    uint64_t playSeq_ = 0;
};

}  // namespace eng
