/*
 * Holds the synthesised clips to limits on length, loudness and edges, so that a change to the
 * synthesis cannot leave a sound silent, clipped or clicking. A table gives the allowed seconds
 * for each sound, and the first test walks it. The second test takes the two music loops by name,
 * while the third counts through the enum and skips the music. All three read one shared clip set
 * and change nothing in it, so their order does not matter.
 */
#include "engine/audio/synth_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace eng;

namespace {

struct Expect {
    SynthSound sound;
    double minSeconds, maxSeconds;
};

// What each sound must be like to pass as what it is called.
const Expect kExpected[] = {
    {SynthSound::MenuMusic, 20.0, 30.0},  {SynthSound::LevelMusic, 20.0, 30.0},   {SynthSound::ButtonClick, 0.03, 0.2},
    {SynthSound::LevelFailed, 1.5, 4.0},  {SynthSound::LevelSuccess, 1.5, 4.0},   {SynthSound::EvilLaugh, 1.5, 4.0},
    {SynthSound::MagicShimmer, 1.0, 3.0}, {SynthSound::DoorCreak, 0.6, 2.5},      {SynthSound::DrawerSlide, 0.3, 1.5},
    {SynthSound::WrongCode, 0.3, 1.2},    {SynthSound::MonsterDeath, 0.6, 2.5},   {SynthSound::RifleShot, 0.2, 1.0},
    {SynthSound::RocketShot, 0.6, 2.5},   {SynthSound::EmptyGunClick, 0.05, 0.4},
};

// Largest absolute sample among the first (or last) `frames` frames.
float edgePeak(const AudioClip& c, size_t frames, bool atEnd) {
    // Samples are interleaved, so 32 frames of stereo are 64 values. The count is capped at the
    // clip's size: a shorter clip is scanned whole and an empty one gives 0.
    const auto& s = c.samples();
    const size_t n = std::min(s.size(), frames * static_cast<size_t>(c.channels()));
    float p = 0.0f;
    for (size_t i = 0; i < n; ++i) p = std::max(p, std::fabs(atEnd ? s[s.size() - 1 - i] : s[i]));
    return p;
}

}  // namespace

TEST(SynthClips, EverySoundIsAudibleUnclippedAndOfItsLength) {
    const SynthClips& clips = SynthClips::shared();
    std::set<std::string> names;
    for (const Expect& x : kExpected) {
        const AudioClipPtr& c = clips.get(x.sound);
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->name());
        names.insert(c->name());
        EXPECT_EQ(c->sampleRate(), 44100);
        EXPECT_EQ(c->channels(), SynthClips::isMusic(x.sound) ? 2 : 1);
        EXPECT_GE(c->length(), x.minSeconds);
        EXPECT_LE(c->length(), x.maxSeconds);
        EXPECT_GT(c->rms(), 0.03f) << "audible";
        EXPECT_LT(c->peak(), 0.95f) << "headroom, no clipping";
        EXPECT_GT(c->peak(), 0.5f) << "loud enough";
        EXPECT_TRUE(std::all_of(c->samples().begin(), c->samples().end(), [](float v) { return std::isfinite(v); }));
        EXPECT_EQ(clips.find(c->name()), c);
    }
    // The set drops repeats, so two clips sharing a name make the count fall short, as does a
    // sound counted in kCount that has no row in the table.
    EXPECT_EQ(names.size(), SynthClips::kCount) << "every clip has a name of its own";
}

TEST(SynthClips, MusicLoopsStartAndEndAtRestWithSoundAllThroughout) {
    for (SynthSound s : {SynthSound::MenuMusic, SynthSound::LevelMusic}) {
        const AudioClip& c = *SynthClips::shared().get(s);
        SCOPED_TRACE(c.name());
        EXPECT_LT(edgePeak(c, 32, false), 0.02f) << "starts near zero";
        EXPECT_LT(edgePeak(c, 32, true), 0.02f) << "ends near zero, so the loop point does not click";
        // No gap in the music: every second of it carries sound.
        const size_t window = 44100 * 2;
        // Each window is 88200 interleaved values, one second of stereo. A tail shorter than that
        // is not measured: 20.5 seconds of music gives 20 windows.
        for (size_t at = 0; at + window <= c.samples().size(); at += window) {
            double sum = 0.0;
            for (size_t i = at; i < at + window; ++i) sum += c.samples()[i] * c.samples()[i];
            EXPECT_GT(std::sqrt(sum / window), 0.03) << "second " << at / window;
        }
    }
}

TEST(SynthClips, EffectsStartAtRestAndDieAway) {
    // The cast relies on the enum's values running from 0 to kCount - 1 without a gap.
    for (size_t i = 0; i < SynthClips::kCount; ++i) {
        const auto s = static_cast<SynthSound>(i);
        if (SynthClips::isMusic(s)) continue;
        const AudioClip& c = *SynthClips::shared().get(s);
        SCOPED_TRACE(c.name());
        EXPECT_LT(std::fabs(c.samples().front()), 0.05f);
        EXPECT_LT(edgePeak(c, 16, true), 0.02f);
    }
}
