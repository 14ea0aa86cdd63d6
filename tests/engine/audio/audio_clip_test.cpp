// A clip keeps its samples as 16-bit PCM: what is made as float comes back within one step, what
// lies beyond full scale is held at it, and a trailing partial frame never desynchronises stereo.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

TEST(AudioClip, FloatSamplesAreKeptAsPcmClampedAtFullScaleInWholeFrames) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AudioClip c("c", 2, {0.0f, 0.5f, -0.25f, 0.2f, 1.7f, -3.0f, nan, 0.1f, 0.9f});
    ASSERT_EQ(c.frames(), 4u) << "the odd last sample is dropped";
    const float want[] = {0.0f, 0.5f, -0.25f, 0.2f, 32767.0f / 32768.0f, -1.0f, 0.0f, 0.1f};
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_NEAR(c.sample(i), want[i], 0.5f / 32768.0f) << i;
    EXPECT_FLOAT_EQ(c.peak(), 1.0f);

    const auto pcm = AudioClip::fromPcm16("p", 1, {16384, -16384, 16384, -16384});
    EXPECT_EQ(pcm->pcm(), (std::vector<int16_t>{16384, -16384, 16384, -16384}));
    EXPECT_FLOAT_EQ(pcm->peak(), 0.5f);
    EXPECT_FLOAT_EQ(pcm->rms(), 0.5f);
    EXPECT_DOUBLE_EQ(pcm->length(), 4.0 / 44100.0);
}

TEST(AudioClip, ADeferredClipIsMadeOnceAndReadAsPcm) {
    int made = 0;
    const auto c = AudioClip::deferred(
        "d", 1,
        [&made] {
            ++made;
            return std::vector<float>{0.25f, -0.5f};
        },
        false);
    EXPECT_EQ(c->frames(), 2u);
    EXPECT_FLOAT_EQ(c->sample(1), -0.5f);
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace eng
