#pragma once
// The device backend: SDL's audio device, fed by the game's own mixer (VoiceMixer). Every voice
// mixes on its own, so effects overlap freely, and two voices are kept for looping ones (music)
// so that a burst of effects can never take the music's place. The device is asked for float
// stereo at 44.1 kHz; SDL converts to whatever the hardware takes.
//
// Nothing clips: every voice plays kHeadroom below its gain, the mix is summed in float and a
// limiter on the output keeps the sum under full scale.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/voice_mixer.h"

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr float kHeadroom = VoiceMixer::kHeadroom;

    // Opens the default audio device; nullptr, with the reason in `error`, when it cannot.
    static std::unique_ptr<SdlAudioBackend> open(std::string* error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl_audio"; }
    VoiceId play(const AudioClipPtr& clip, bool loop, float gain) override;
    VoiceId playInStepWith(const AudioClipPtr& clip, bool loop, float gain, VoiceId lead) override;
    void stop(VoiceId voice) override;
    void setGain(VoiceId voice, float gain) override;
    void setPlacement(VoiceId voice, VoicePlacement placement) override;
    bool isPlaying(VoiceId voice) const override;
    void setPaused(bool paused) override;
    // Starts the voices whose clips have been made since they were asked for, and forgets the
    // voices that have ended.
    void update() override;

    int deviceFrequency() const { return mixer_.sampleRate(); }
    int deviceChannels() const { return mixer_.channels(); }

private:
    SdlAudioBackend(uint32_t device, int rate, int channels) : device_(device), mixer_(rate, channels) {}
    // A voice asked for while its clip is still being made: it starts once the samples are there,
    // so that no frame waits for a synthesiser.
    struct Waiting {
        AudioClipPtr clip;
        bool loop;
        float gain;
        VoicePlacement placement{};
        VoiceId lead = 0;  // started in step with this voice
    };
    bool start(const Waiting& voice, VoiceId id);
    // SDL's device callback, on the audio thread.
    static void fill(void* self, uint8_t* stream, int bytes);

    uint32_t device_;
    VoiceId nextId_ = 1;
    VoiceMixer mixer_;  // shared with the audio thread: touched only under the device's lock
    std::unordered_map<VoiceId, Waiting> waiting_;
};

}  // namespace eng
