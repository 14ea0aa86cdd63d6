#pragma once
// The silent backend: plays nothing and records every request. A voice counts as playing until
// its clip's length has passed on the clock (forever when looping, until stopped), so isPlaying
// behaves as it does with a device. The clock defaults to the engine's real (unscaled) time,
// since sound is not slowed by the game's time scale.
// A scripted run's backend waits for a clip still being made, so its voice's length counts from the
// request: the run's sound then follows its frames alone, and the same script gives the same dump.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class HeadlessAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;  // seconds
    struct Request {
        std::string clip;
        bool loop = false;
        float gain = 1.0f;
        double startedAt = 0.0;  // on the backend's clock
        VoiceId voice = 0;
        VoiceId inStepWith = 0;  // the lead it was asked to keep step with, if any
    };

    enum class ClipWait { StartWhenMade, WaitForSamples };
    explicit HeadlessAudioBackend(Clock clock = {}, ClipWait clipWait = ClipWait::StartWhenMade);
    const char* name() const override { return "headless"; }
    VoiceId play(const AudioClipPtr& clip, bool loop, float gain) override;
    VoiceId playInStepWith(const AudioClipPtr& clip, bool loop, float gain, VoiceId lead) override;
    void stop(VoiceId voice) override;
    void setGain(VoiceId voice, float gain) override;
    void setPlacement(VoiceId voice, VoicePlacement placement) override;
    bool isPlaying(VoiceId voice) const override;
    void update() override;

    // Every play request since creation, in order.
    const std::vector<Request>& requests() const { return requests_; }
    // Voices playing now.
    size_t playingCount() const;
    float gain(VoiceId voice) const;
    VoicePlacement placement(VoiceId voice) const;

private:
    struct Voice {
        double endsAt;  // +infinity when looping, or while the clip is still being made
        float gain;
        AudioClipPtr waitingFor;
        VoicePlacement placement{};  // a clip whose samples were not made yet: its length counts from then
    };
    double now() const;
    Clock clock_;
    ClipWait clipWait_;
    VoiceId nextId_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<Request> requests_;
};

}  // namespace eng
