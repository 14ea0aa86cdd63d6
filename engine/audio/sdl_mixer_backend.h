#pragma once
// The device backend on SDL_mixer. Every voice gets a mixer channel of its own, so effects overlap
// freely; two channels are kept aside for looping voices (music) so a burst of effects can never
// take the music's place. Clips are converted to the device's format once and cached.
//
// Nothing clips: every voice plays kHeadroom below its gain, the mix is summed in float (which
// SDL does not clamp) and a limiter on the output keeps the sum under full scale.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/output_limiter.h"

struct Mix_Chunk;

namespace eng {

class SdlMixerBackend : public AudioBackend {
public:
    // The share of full scale a voice at gain 1 gets: room for a few sounds at once (-6 dB).
    static constexpr float kHeadroom = 0.5f;

    // Opens the default audio device; nullptr, with the reason in `error`, when it cannot.
    static std::unique_ptr<SdlMixerBackend> open(std::string* error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* name() const override { return "sdl_mixer"; }
    VoiceId play(const AudioClipPtr& clip, bool loop, float gain) override;
    void stop(VoiceId voice) override;
    void setGain(VoiceId voice, float gain) override;
    bool isPlaying(VoiceId voice) const override;
    void setPaused(bool paused) override;
    // Starts the voices whose clips have been made since they were asked for.
    void update() override;

    int deviceFrequency() const { return frequency_; }
    int deviceChannels() const { return deviceChannels_; }
    // True when the mix runs in float samples (the limiter then sees the unclamped sum).
    bool floatMix() const;
    int mixerChannels() const { return static_cast<int>(channelOwner_.size()); }

private:
    SdlMixerBackend() = default;
    struct Converted {
        AudioClipPtr clip;          // keeps the clip alive as long as its chunk
        std::vector<uint8_t> data;  // device-format samples the chunk points into
        Mix_Chunk* chunk = nullptr;
    };
    // A voice asked for while its clip is still being made: it starts once the samples are there,
    // so that no frame waits for a synthesiser.
    struct Waiting {
        AudioClipPtr clip;
        bool loop;
        float gain;
    };
    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    bool start(const AudioClipPtr& clip, bool loop, float gain, VoiceId id);
    int freeChannel(bool loop);
    int channelOf(VoiceId voice) const;
    // SDL_mixer's post-mix hook, on the audio thread.
    static void limitOutput(void* self, uint8_t* stream, int bytes);

    int frequency_ = 0;
    int deviceChannels_ = 0;
    uint16_t format_ = 0;
    VoiceId nextId_ = 1;
    bool paused_ = false;
    std::vector<VoiceId> channelOwner_;  // mixer channel → voice last started on it
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::unordered_map<VoiceId, Waiting> waiting_;
    OutputLimiter limiter_;  // touched only by the audio thread once the device runs
};

}  // namespace eng
