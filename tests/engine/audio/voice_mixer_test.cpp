// The game's own mixer, block by block without a device: where each voice's samples land, at what
// level, how loops wrap and one-shots end, and that effects cannot take the music's voices.
#include "engine/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace eng {
namespace {

// Clips keep 16-bit samples: a mixed value is exact to one step of those at the mix level.
constexpr float kStep = 1.0f / AudioClip::kFullScale;

AudioClipPtr clip(int channels, std::vector<float> samples, int rate = 44100) {
    return std::make_shared<AudioClip>("c", channels, std::move(samples), rate);
}

std::vector<float> mixBlock(VoiceMixer& m, size_t frames) {
    std::vector<float> out(frames * static_cast<size_t>(m.channels()), 123.0f);  // stale data must go
    m.mix(out.data(), frames);
    return out;
}

TEST(VoiceMixer, MonoOnBothChannelsStereoKeptEachAtItsGainBelowTheHeadroom) {
    VoiceMixer m(44100, 2);
    ASSERT_TRUE(m.add(1, clip(1, {0.4f, -0.2f, 0.1f}), false, 1.0f));
    ASSERT_TRUE(m.add(2, clip(2, {0.2f, -0.4f, 0.0f, 0.6f}), false, 0.5f));
    const float h = VoiceMixer::kHeadroom;
    const std::vector<float> out = mixBlock(m, 4);
    const std::vector<float> want{0.4f * h + 0.2f * 0.5f * h,
                                  0.4f * h - 0.4f * 0.5f * h,
                                  -0.2f * h,
                                  -0.2f * h + 0.6f * 0.5f * h,
                                  0.1f * h,
                                  0.1f * h,
                                  0.0f,
                                  0.0f};
    ASSERT_EQ(out.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(out[i], want[i], kStep) << "sample " << i;
}

TEST(VoiceMixer, OneShotsEndLoopsWrapAcrossBlocksStopAndGainTakeEffect) {
    VoiceMixer m(44100, 1);
    const float h = VoiceMixer::kHeadroom;
    ASSERT_TRUE(m.add(1, clip(1, {0.1f, 0.2f, 0.3f}), true, 1.0f));
    ASSERT_TRUE(m.add(2, clip(1, {0.5f, 0.5f}), false, 1.0f));
    // Blocks of 2: the one-shot sounds in the first block and has ended by the second; the loop
    // runs 1 2 | 3 1 | 2 3 ...
    std::vector<float> a = mixBlock(m, 2);
    EXPECT_NEAR(a[0], (0.1f + 0.5f) * h, kStep);
    EXPECT_NEAR(a[1], (0.2f + 0.5f) * h, kStep);
    EXPECT_FALSE(m.playing(2)) << "ran out exactly at the end of the block";
    std::vector<float> b = mixBlock(m, 2);
    EXPECT_NEAR(b[0], 0.3f * h, kStep);
    EXPECT_NEAR(b[1], 0.1f * h, kStep);
    EXPECT_TRUE(m.playing(1));

    m.setGain(1, 0.5f);
    std::vector<float> c = mixBlock(m, 1);
    EXPECT_NEAR(c[0], 0.2f * 0.5f * h, kStep);
    m.remove(1);
    EXPECT_FALSE(m.playing(1));
    EXPECT_EQ(mixBlock(m, 2), std::vector<float>(2, 0.0f));

    std::vector<AudioClip::Samples> released;
    m.sweep(released);
    EXPECT_EQ(m.voices(), 0u);
    EXPECT_EQ(released.size(), 2u) << "both clips handed back to be let go of";
}

// Music given back while its voice still plays (the tune changing) sounds on to the voice's end,
// and the voice's hold is the last one, handed over to be let go of outside the device's lock.
TEST(VoiceMixer, AVoicePlaysOnFromSamplesItsClipHasLetGoOf) {
    VoiceMixer m(44100, 1);
    const auto c = AudioClip::deferred(
        "d", 1,
        [] {
            return std::vector<float>{0.5f, -0.25f};
        },
        false);
    ASSERT_TRUE(m.add(1, c, true, 1.0f));
    ASSERT_TRUE(c->release());
    const float h = VoiceMixer::kHeadroom;
    const std::vector<float> out = mixBlock(m, 4);
    const float want[] = {0.5f * h, -0.25f * h, 0.5f * h, -0.25f * h};
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_NEAR(out[i], want[i], kStep) << i;
    m.remove(1);
    std::vector<AudioClip::Samples> released;
    m.sweep(released);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].use_count(), 1);
}

TEST(VoiceMixer, AClipAtAnotherRateIsSteppedAtTheRatioOfTheRates) {
    VoiceMixer m(44100, 1);
    ASSERT_TRUE(m.add(1, clip(1, {0.0f, 0.4f, 0.8f}, 22050), false, 1.0f));
    const std::vector<float> out = mixBlock(m, 6);
    const float h = VoiceMixer::kHeadroom;
    const std::vector<float> want{0.0f, 0.2f * h, 0.4f * h, 0.6f * h, 0.8f * h, 0.8f * h};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(out[i], want[i], kStep) << "frame " << i;
    EXPECT_FALSE(m.playing(1));
}

TEST(VoiceMixer, EffectsNeverTakeTheLoopVoicesAndEndedVoicesFreeTheirPlace) {
    VoiceMixer m(44100, 2);
    const AudioClipPtr shot = clip(1, std::vector<float>(100, 0.01f));
    VoiceId id = 1;
    for (size_t i = 0; i < VoiceMixer::kMaxVoices - VoiceMixer::kLoopVoices; ++i)
        ASSERT_TRUE(m.add(id++, shot, false, 1.0f));
    EXPECT_FALSE(m.add(id++, shot, false, 1.0f)) << "no room left for effects";
    EXPECT_TRUE(m.add(id++, shot, true, 1.0f));
    EXPECT_TRUE(m.add(id++, shot, true, 1.0f));
    EXPECT_FALSE(m.add(id++, shot, true, 1.0f)) << "every voice busy";
    EXPECT_FALSE(m.add(id++, clip(1, {}), true, 1.0f)) << "an empty clip gets no voice";

    m.remove(1);
    EXPECT_TRUE(m.add(id++, shot, false, 1.0f)) << "a stopped voice's place is free at once";
    EXPECT_EQ(m.voices(), VoiceMixer::kMaxVoices);
}

TEST(VoiceMixer, ALoudSumIsHeldUnderTheLimitersCeiling) {
    VoiceMixer m(44100, 2);
    std::vector<float> loud(4410);
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = 0.95f * static_cast<float>(std::sin(0.07 * double(i)));
    for (VoiceId v = 1; v <= 4; ++v) ASSERT_TRUE(m.add(v, clip(1, loud), false, 1.0f));  // 1.9 of full scale
    const std::vector<float> out = mixBlock(m, loud.size());
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 0.9f);
    EXPECT_GT(peak, 0.8f) << "turned down, not silenced";
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A tone `hz` at 0.5 of full scale, a second long.
AudioClipPtr tone(float hz) {
    std::vector<float> s(44100);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / 44100.0f);
    return clip(1, std::move(s));
}

// Root mean square of one channel of an interleaved stereo block.
float channelRms(const std::vector<float>& block, size_t channel) {
    double sum = 0.0;
    for (size_t i = channel; i < block.size(); i += 2) sum += block[i] * block[i];
    return static_cast<float>(std::sqrt(sum / (block.size() / 2)));
}

TEST(VoiceMixer, ALayerStartedInStepWithALoopIsAsFarIntoItsClipAsTheLoop) {
    VoiceMixer m(10, 1);  // 10 frames a second keeps the positions easy to follow
    const float h = VoiceMixer::kHeadroom;
    std::vector<float> ramp(40), beat(10);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.01f * static_cast<float>(i);
    for (size_t i = 0; i < beat.size(); ++i) beat[i] = 0.1f * static_cast<float>(i) - 0.5f;
    ASSERT_TRUE(m.add(1, clip(1, ramp, 10), true, 1.0f));
    mixBlock(m, 23);  // the music is 2.3 s in
    ASSERT_TRUE(m.addInStepWith(2, clip(1, beat, 10), true, 1.0f, 1));
    m.setGain(1, 0.0f);
    // The one-second layer is 0.3 s into its own bar: frame 3, then on.
    const std::vector<float> out = mixBlock(m, 3);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], beat[3 + i] * h, kStep) << i;
    // With no lead playing it starts from its beginning.
    ASSERT_TRUE(m.addInStepWith(3, clip(1, beat, 10), true, 1.0f, 99));
    m.setGain(2, 0.0f);
    EXPECT_NEAR(mixBlock(m, 1)[0], beat[0] * h, kStep);
}

TEST(VoiceMixer, APannedVoiceLeavesTheFarSideAndKeepsTheNearOne) {
    struct Row {
        float pan, left, right;
    };
    for (Row r : {Row{0.0f, 1.0f, 1.0f}, Row{1.0f, 0.0f, 1.0f}, Row{-1.0f, 1.0f, 0.0f}, Row{0.5f, 0.5f, 1.0f}}) {
        SCOPED_TRACE(r.pan);
        VoiceMixer m(44100, 2);
        ASSERT_TRUE(m.add(1, tone(440.0f), false, 1.0f));
        m.setPlacement(1, VoicePlacement{r.pan, 0.0f});
        const std::vector<float> out = mixBlock(m, 4410);
        const float full = 0.5f * VoiceMixer::kHeadroom / std::sqrt(2.0f);  // a sine's rms
        EXPECT_NEAR(channelRms(out, 0), r.left * full, 0.01f);
        EXPECT_NEAR(channelRms(out, 1), r.right * full, 0.01f);
    }
}

TEST(VoiceMixer, TheLowPassDullsABlockedVoiceAndLetsItsLowsThrough) {
    const auto level = [](float hz, float cutoff) {
        VoiceMixer m(44100, 2);
        m.add(1, tone(hz), false, 1.0f);
        m.setPlacement(1, VoicePlacement{0.0f, cutoff});
        return channelRms(mixBlock(m, 8820), 0);
    };
    const float open = level(6000.0f, 0.0f);
    ASSERT_GT(open, 0.1f);
    EXPECT_LT(level(6000.0f, 650.0f), 0.15f * open) << "the highs are lost behind the wall";
    EXPECT_GT(level(100.0f, 650.0f), 0.9f * level(100.0f, 0.0f)) << "the lows come through";
    // Taking the filter off again gives the voice back as it was.
    VoiceMixer m(44100, 2);
    m.add(1, tone(6000.0f), false, 1.0f);
    m.setPlacement(1, VoicePlacement{0.0f, 650.0f});
    mixBlock(m, 4410);
    m.setPlacement(1, VoicePlacement{});
    EXPECT_NEAR(channelRms(mixBlock(m, 4410), 0), open, 0.01f);
}

}  // namespace
}  // namespace eng
