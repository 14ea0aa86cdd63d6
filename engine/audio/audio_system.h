#pragma once
// AudioSystem: the audio service of the frame loop. It owns the backend (the audio device, or
// the silent recorder headless and in tests), knows every live AudioSource, remembers each effect
// played since launch, places the spatial sources as the listener hears them, and answers the state
// dump's "sound" member:
//   { "music": clip of the looping source that plays, "musicPlaying": bool, "effects": [...],
//     "loops": [{"clip", "gain"}...] every unplaced looping source that plays, at its gain,
//     "spatial": [{"source", "clip", "playing", "gain", "pan", "muffled", "distance"}...] every
//     enabled spatial source as it is heard from where it stands now (its last clip, and whether
//     that still sounds), "placedEffects": {clip: count} the spatial effects played }
// "Music" is a looping source; an "effect" is an unplaced one-shot or non-looping play (spatial ones
// are only counted: footsteps would flood the list).
//
// The program adds it once:  engine.addSubsystem<eng::AudioSystem>(AudioSystem::programBackend(headless));
// Tests:                     eng::AudioSystem::addHeadless(engine);
// Sources in an engine without one stay silent (and say so once in the log).
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/scene/subsystem.h"

namespace eng {

class AudioListener;
class AudioSource;
class Engine;
class HeadlessAudioBackend;

class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    const char* name() const override { return "audio"; }
    void endFrame() override;

    // The silent recorder when `headless`; otherwise the device, or the recorder (logged) when
    // the device cannot open.
    static std::unique_ptr<AudioBackend> makeBackend(bool headless);
    // What the program plays on: the silent recorder when `headless`; otherwise makeBackend's
    // device (or recorder) opened on a worker thread, so the first frame does not wait for it
    // (see LateDeviceBackend).
    static std::unique_ptr<AudioBackend> programBackend(bool headless);
    // Adds an AudioSystem on the silent recorder to `e` and returns it.
    static AudioSystem& addHeadless(Engine& e);
    // The current engine's audio system, or nullptr.
    static AudioSystem* current();

    AudioBackend& backend() { return *backend_; }
    // The backend when it is the silent recorder (headless runs, tests, a device that could not
    // open), else nullptr.
    HeadlessAudioBackend* recorder() const;

    // Every effect clip played since this system started, by clip name, in order.
    const std::vector<std::string>& effectsPlayed() const { return effects_; }
    // The clip name of the looping source that plays (the newest, when several do), else of the
    // looping source started last; "" when there is none.
    std::string musicClip() const;
    // False while the audio is paused.
    bool musicPlaying() const;
    // The application went to the background (true) or came back: every voice holds or goes on.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    nlohmann::json soundDump() const;

    // Whether something solid stands on the line from the listener to a source (the program sets
    // it to a ray cast against the world's colliders); none: nothing is ever muffled.
    using OcclusionTest = std::function<bool(glm::vec3 listener, glm::vec3 source)>;
    void setOcclusionTest(OcclusionTest test) { occlusion_ = std::move(test); }
    // Seconds between two looks along a source's line to the listener, and how long a muffle takes
    // to come on or go.
    static constexpr double kLookEvery = 0.1;
    static constexpr float kMuffleSeconds = 0.15f;
    // The listener that hears now, or nullptr.
    const AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
    // Works out how `s` is heard from where it stands now and applies it (endFrame does it for every
    // enabled spatial source, so that it is ready when the source next plays).
    void placeNow(AudioSource& s);

    // --- used by AudioSource and AudioListener ---
    void attach(AudioSource& s);
    void detach(AudioSource& s);
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);
    // Records a play request that the backend accepted; returns the request's sequence number.
    uint64_t notePlayed(const std::string& clipName, bool isEffect, bool placed = false);

private:
    const AudioSource* musicSource() const;
    double now() const;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<std::string> effects_;
    std::map<std::string, int> placedEffects_;
    std::vector<AudioListener*> listeners_;
    OcclusionTest occlusion_;
    uint64_t playSeq_ = 0;
    bool dumpRegistered_ = false;
    bool paused_ = false;
};

}  // namespace eng
