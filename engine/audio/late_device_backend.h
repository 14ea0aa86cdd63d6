#pragma once
// The audio device, opened on a worker thread so that no frame waits for it: opening takes a tenth
// of a second or more, most of it when the machine has no sound device at all. The open starts at
// the end of the first frame, once the main thread has set up every platform service it opens
// itself (the window, then game controllers in the first frame's input), so the worker's is the
// only one being set up at the time.
//
// Until the device is there, voices are kept as asked for: when it opens they start on it (music
// from its beginning, effects late by the opening time at most), paused if the audio is paused;
// a voice stopped before then never starts. When the device cannot open, the silent recorder takes
// its place, as AudioSystem::makeBackend does. Main thread only, like every backend.
#include <functional>
#include <future>
#include <memory>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace eng {

class LateDeviceBackend : public AudioBackend {
public:
    // Makes the backend to attach (the device, or the recorder when it cannot open); runs on the
    // worker thread.
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;

    explicit LateDeviceBackend(Opener open);
    // Waits for an open still under way.
    ~LateDeviceBackend() override;
    LateDeviceBackend(const LateDeviceBackend&) = delete;
    LateDeviceBackend& operator=(const LateDeviceBackend&) = delete;

    // The attached backend's name; "opening" before then.
    const char* name() const override;
    VoiceId play(const AudioClipPtr& clip, bool loop, float gain) override;
    VoiceId playInStepWith(const AudioClipPtr& clip, bool loop, float gain, VoiceId lead) override;
    void stop(VoiceId voice) override;
    void setGain(VoiceId voice, float gain) override;
    void setPlacement(VoiceId voice, VoicePlacement placement) override;
    bool isPlaying(VoiceId voice) const override;
    void setPaused(bool paused) override;
    // The first call starts the open; later ones attach the backend once it is made, then pass on.
    void update() override;

    // Starts the open if it has not started, waits for it and attaches what it made (tests, and
    // nothing on the frame path).
    void waitForDevice();
    // The attached backend, or nullptr while the device is opening.
    AudioBackend* device() const { return device_.get(); }

private:
    struct Voice {
        AudioClipPtr clip;  // kept while the device is not there
        bool loop = false;
        float gain = 1.0f;
        VoicePlacement placement{};
        VoiceId lead = 0;      // ours: in step with that voice
        VoiceId onDevice = 0;  // 0 until started on the attached backend
    };
    void attach(std::unique_ptr<AudioBackend> device);
    // The attached backend's voice for one of ours, or 0.
    VoiceId onDevice(VoiceId ours) const;

    Opener open_;
    std::future<std::unique_ptr<AudioBackend>> opening_;
    std::unique_ptr<AudioBackend> device_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

}  // namespace eng
