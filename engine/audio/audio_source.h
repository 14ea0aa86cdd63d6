#pragma once
// AudioSource: an audio channel on a GameObject. It plays one clip at a time through play()
// (looping or not) and any number of overlapping one-shots on top. A disabled channel (component
// disabled, or its object inactive) is silent: it stops what it plays and ignores play requests.
// Volume is 0..1; mute silences the channel without stopping it. A spatial channel sounds from its
// object's place in the world, as the listener (AudioListener) hears it from there: AudioSystem
// turns its gain down with distance, pans it to the side it comes from and muffles it while the
// line between is blocked (see spatial_audio.h).
#include <string>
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

    // A loop laid over the music (it plays along with it): the state dump's "music" is not it.
    bool musicLayer = false;

    // --- placed in the world ---
    bool spatial = false;
    float minDistance = 1.0f;   // metres: full volume up to here
    float maxDistance = 40.0f;  // metres: silent from here on
    // What AudioSystem last worked out for a spatial channel (for an unplaced one: gain 1, centred).
    struct Placement {
        float distanceGain = 1.0f;
        VoicePlacement voice{};
        float distance = 0.0f;
        float muffle = 0.0f;     // 0 clear .. 1 fully behind something solid; eases between
        bool blocked = false;    // the line to the listener was blocked at the last look
        double lookedAt = -1e9;  // when the line was last looked along (unscaled seconds)
    };
    const Placement& placement() const { return placement_; }
    // AudioSystem's: applies a new placement to everything the channel plays.
    void place(const Placement& p);
    // What the channel plays at now: volume, mute and distance together.
    float heardGain() const { return gain(); }
    // The clip of the newest one-shot or play(), for the state dump.
    const std::string& lastClip() const { return lastClip_; }

    // Starts the clip from the beginning, replacing what play() started before (one-shots go on).
    void play();
    // As play(), but in step with what `lead` plays (see AudioBackend::playInStepWith): a layer of
    // the same tempo laid over the music keeps its beat.
    void playInStepWith(const AudioSource& lead);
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
    float gain(float scale = 1.0f) const {
        return mute_ || heldSilent_ ? 0.0f : volume_ * scale * placement_.distanceGain;
    }
    void start(VoiceId lead);
    void applyGain();
    void placeVoice(VoiceId v);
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
    Placement placement_;
    std::string lastClip_;
};

}  // namespace eng
