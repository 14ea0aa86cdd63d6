/*
 * Renders the game's sounds from a table of generator functions and keeps the finished clips in an
 * array indexed by SynthSound. build() starts one task per table row and stores each result under
 * that row's own enum value; shared() runs build() on its first call and returns the same
 * catalogue after that. clipName() reads the table directly, so it needs no built catalogue.
 */
#include "engine/audio/synth_clips.h"

#include <chrono>
#include <functional>
#include <future>
#include <vector>

#include "engine/audio/synth/effect_synth.h"
#include "engine/audio/synth/music_synth.h"

namespace eng {
namespace {

// `channels` must match what `make` renders, because the clip is built from both.
struct Recipe {
    SynthSound sound;
    const char* name;
    int channels;
    std::vector<float> (*make)();
};

// Names as the game's clip catalogue spells them.
const std::array<Recipe, SynthClips::kCount> kRecipes{{
    {SynthSound::MenuMusic, "MainMenuClip", 2, synth::menuTheme},
    {SynthSound::LevelMusic, "GamePlayClip", 2, synth::levelTheme},
    {SynthSound::ButtonClick, "GenericButtonClick", 1, synth::buttonClick},
    {SynthSound::LevelFailed, "LevelFailedClip", 1, synth::levelFailedJingle},
    {SynthSound::LevelSuccess, "LevelSuccessClip", 1, synth::levelSuccessJingle},
    {SynthSound::EvilLaugh, "EvilLaugh", 1, synth::evilLaugh},
    {SynthSound::MagicShimmer, "MagicSound", 1, synth::magicShimmer},
    {SynthSound::DoorCreak, "Door", 1, synth::doorCreak},
    {SynthSound::DrawerSlide, "Drawl", 1, synth::drawerSlide},
    {SynthSound::WrongCode, "IncorectPassword", 1, synth::wrongCodeBuzz},
    {SynthSound::MonsterDeath, "death", 1, synth::monsterDeath},
    {SynthSound::RifleShot, "ShootM4", 1, synth::rifleShot},
    {SynthSound::RocketShot, "ShootRocket", 1, synth::rocketShot},
    {SynthSound::EmptyGunClick, "emptyBullets", 1, synth::emptyGunClick},
}};

}  // namespace

// Indexes the table by enum value, so its rows must stay in SynthSound order. build() goes by each
// row's `sound` instead.
const char* SynthClips::clipName(SynthSound s) { return kRecipes[static_cast<size_t>(s)].name; }

SynthClips SynthClips::build() {
    const auto t0 = std::chrono::steady_clock::now();
    SynthClips out;
    // The music tracks take most of the time; each clip is independent, so build them side by side.
    std::vector<std::future<AudioClipPtr>> jobs;
    jobs.reserve(kCount);
    for (const Recipe& r : kRecipes)
        jobs.push_back(std::async(std::launch::async, [&r] {
            return AudioClipPtr(std::make_shared<AudioClip>(r.name, r.channels, r.make()));
        }));
    // get() waits for its job and rethrows anything the job threw, so no half-built catalogue is
    // returned.
    for (size_t i = 0; i < kCount; ++i) out.clips_[static_cast<size_t>(kRecipes[i].sound)] = jobs[i].get();
    out.buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

const SynthClips& SynthClips::shared() {
    static const SynthClips clips = build();
    return clips;
}

AudioClipPtr SynthClips::find(const std::string& name) const {
    // Slots are null in a catalogue that was default-constructed rather than built.
    for (const AudioClipPtr& c : clips_)
        if (c && c->name() == name) return c;
    return nullptr;
}

}  // namespace eng
