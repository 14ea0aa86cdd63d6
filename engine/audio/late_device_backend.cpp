/*
 * Hands out its own voice ids from the start and maps them to the device's once there is one.
 * Until then each call only changes the stored Voice; attach() replays those voices on the device,
 * and later calls are passed on with the id translated. update() drives the change: it starts the
 * open, polls it without blocking, attaches the result and from then on updates the device and
 * forgets ended voices.
 */
#include "engine/audio/late_device_backend.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "engine/audio/headless_audio_backend.h"

namespace eng {

LateDeviceBackend::LateDeviceBackend(Opener open) : open_(std::move(open)) {}

LateDeviceBackend::~LateDeviceBackend() {
    if (opening_.valid()) opening_.wait();  // the worker must not outlive what it reports to
}

const char* LateDeviceBackend::name() const { return device_ ? device_->name() : "opening"; }

VoiceId LateDeviceBackend::play(const AudioClipPtr& clip, bool loop, float gain) {
    return playInStepWith(clip, loop, gain, 0);
}

// Gives 0 for an unknown or forgotten voice and for one not yet started, so a voice whose lead is
// gone is requested with lead 0, just as play() does.
VoiceId LateDeviceBackend::onDevice(VoiceId ours) const {
    auto it = voices_.find(ours);
    return it == voices_.end() ? 0 : it->second.onDevice;
}

VoiceId LateDeviceBackend::playInStepWith(const AudioClipPtr& clip, bool loop, float gain, VoiceId lead) {
    if (!clip) return 0;
    // The clip is held only while there is no device, since attach() needs it to start the voice.
    Voice v{device_ ? nullptr : clip, loop, gain, {}, lead, 0};
    if (device_) {
        v.onDevice = device_->playInStepWith(clip, loop, gain, onDevice(lead));
        // A refused request leaves no entry behind, so the caller gets 0 just as from the device
        // itself.
        if (!v.onDevice) return 0;
    } else if (!clip->ready()) {
        clip->prepare();  // made while the device opens
    }
    const VoiceId id = nextId_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void LateDeviceBackend::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (device_ && it->second.onDevice) device_->stop(it->second.onDevice);
    voices_.erase(it);
}

void LateDeviceBackend::setGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.gain = gain;
    if (device_ && it->second.onDevice) device_->setGain(it->second.onDevice, gain);
}

void LateDeviceBackend::setPlacement(VoiceId voice, VoicePlacement placement) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.placement = placement;
    if (device_ && it->second.onDevice) device_->setPlacement(it->second.onDevice, placement);
}

bool LateDeviceBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (!device_) return true;  // starts once the device is there
    return it->second.onDevice && device_->isPlaying(it->second.onDevice);
}

void LateDeviceBackend::setPaused(bool paused) {
    // Remembered even without a device, because attach() applies it before starting any queued
    // voice.
    paused_ = paused;
    if (device_) device_->setPaused(paused);
}

void LateDeviceBackend::update() {
    if (!device_) {
        if (!opening_.valid()) {
            opening_ = std::async(std::launch::async, open_);
            return;
        }
        // A zero timeout only asks whether the open is done, so the frame goes on if it is not.
        if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        // get() empties the future, but attach() leaves device_ set, so the open is not started
        // again.
        attach(opening_.get());
    }
    device_->update();
    // Voices that have ended are forgotten, as the device forgets them.
    std::erase_if(voices_, [this](const auto& v) { return !device_->isPlaying(v.second.onDevice); });
}

void LateDeviceBackend::waitForDevice() {
    if (device_) return;
    if (!opening_.valid()) opening_ = std::async(std::launch::async, open_);
    attach(opening_.get());
}

void LateDeviceBackend::attach(std::unique_ptr<AudioBackend> device) {
    device_ = device ? std::move(device) : std::make_unique<HeadlessAudioBackend>();
    if (paused_) device_->setPaused(true);
    // In the order they were asked for, so the newest music is also the newest voice.
    std::vector<std::pair<VoiceId, Voice*>> queued;
    // The map has no order, but ids only grow, so sorting by id restores the request order. If
    // voice 2 has lead 1, voice 1 starts first and onDevice(1) then finds its device id. The
    // pointers stay valid because nothing is added or erased until the loop ends.
    for (auto& [id, v] : voices_) queued.emplace_back(id, &v);
    std::sort(queued.begin(), queued.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [id, v] : queued) {
        // A lead is older, so it is on the device already.
        v->onDevice = device_->playInStepWith(v->clip, v->loop, v->gain, onDevice(v->lead));
        if (v->onDevice && v->placement != VoicePlacement{}) device_->setPlacement(v->onDevice, v->placement);
        v->clip = nullptr;
    }
    // Voices the backend refused go now, so isPlaying() reports them as ended and update() only
    // asks about real device ids.
    std::erase_if(voices_, [](const auto& v) { return v.second.onDevice == 0; });
}

}  // namespace eng
