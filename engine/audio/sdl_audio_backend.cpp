#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <vector>

#include "engine/platform/log.h"

namespace eng {
namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // ~23 ms at 44.1 kHz

// Holds the device's lock for a scope: the callback does not run meanwhile.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID d_;
};
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("audio subsystem: ") + SDL_GetError();
        return nullptr;
    }
    // The callback is set once the backend exists; until the device is unpaused it is not called.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::fill;
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend(0, kRate, kChannels));
    want.userdata = b.get();
    // No changes allowed: SDL converts our float stereo to what the hardware takes.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (dev == 0) {
        if (error) *error = std::string("open device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    b->device_ = dev;
    SDL_PauseAudioDevice(dev, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_CloseAudioDevice(device_);  // waits for the callback: nothing reads a clip after this
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::fill(void* self, uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(b->mixer_.channels()));
    b->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

VoiceId SdlAudioBackend::play(const AudioClipPtr& clip, bool loop, float gain) {
    return playInStepWith(clip, loop, gain, 0);
}

VoiceId SdlAudioBackend::playInStepWith(const AudioClipPtr& clip, bool loop, float gain, VoiceId lead) {
    if (!clip) return 0;
    const VoiceId id = nextId_++;
    const Waiting voice{clip, loop, gain, {}, lead};
    if (!clip->ready()) {
        clip->prepare();  // a clip made on request starts being made now; in step when it starts
        waiting_[id] = voice;
        return id;
    }
    return start(voice, id) ? id : 0;
}

bool SdlAudioBackend::start(const Waiting& voice, VoiceId id) {
    if (voice.clip->frames() == 0) return false;
    bool added;
    {
        DeviceLock lock(device_);
        added = voice.lead ? mixer_.addInStepWith(id, voice.clip, voice.loop, voice.gain, voice.lead)
                           : mixer_.add(id, voice.clip, voice.loop, voice.gain);
        if (added && voice.placement != VoicePlacement{}) mixer_.setPlacement(id, voice.placement);
    }
    if (!added) log(std::string("[Audio] no free voice for '") + voice.clip->name() + "'");
    return added;
}

void SdlAudioBackend::update() {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (!it->second.clip->ready()) {
            ++it;
            continue;
        }
        start(it->second, it->first);
        it = waiting_.erase(it);
    }
    std::vector<AudioClip::Samples> released;  // let go of after the lock, off the audio thread's way
    DeviceLock lock(device_);
    mixer_.sweep(released);
}

void SdlAudioBackend::setPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void SdlAudioBackend::stop(VoiceId voice) {
    waiting_.erase(voice);
    DeviceLock lock(device_);
    mixer_.remove(voice);
}

void SdlAudioBackend::setGain(VoiceId voice, float gain) {
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.gain = gain;
    DeviceLock lock(device_);
    mixer_.setGain(voice, gain);
}

void SdlAudioBackend::setPlacement(VoiceId voice, VoicePlacement placement) {
    if (auto it = waiting_.find(voice); it != waiting_.end()) {
        it->second.placement = placement;
        return;
    }
    DeviceLock lock(device_);
    mixer_.setPlacement(voice, placement);
}

bool SdlAudioBackend::isPlaying(VoiceId voice) const {
    if (voice == 0) return false;
    if (waiting_.count(voice)) return true;
    DeviceLock lock(device_);
    return mixer_.playing(voice);
}

}  // namespace eng
