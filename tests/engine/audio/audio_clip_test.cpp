// A clip keeps its samples as 16-bit PCM: what is made as float comes back within one step, what
// lies beyond full scale is held at it, and a trailing partial frame never desynchronises stereo.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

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

// A tune not playing gives its samples back and gets the very same ones when next asked for; a
// voice holding them when they were let go of still reads them, and a clip with nothing to make
// them again from keeps its own.
TEST(AudioClip, AReleasedClipIsMadeAgainTheSameWhileItsHoldersKeepTheirs) {
    std::atomic<int> made{0};
    const auto c = AudioClip::deferred(
        "d", 2,
        [&made] {
            ++made;
            return std::vector<float>{0.25f, -0.5f, 0.75f, -1.0f};
        },
        false);
    EXPECT_FALSE(c->release()) << "nothing made yet, nothing to let go of";
    const std::vector<int16_t> first = c->pcm();
    const AudioClip::Samples held = c->samples();
    ASSERT_TRUE(c->release());
    EXPECT_FALSE(c->ready());
    EXPECT_EQ(*held, first) << "a holder's samples outlive the release";
    EXPECT_EQ(made.load(), 1);

    c->prepare();  // made again on a worker, as playing the clip does
    for (int i = 0; i < 2000 && !c->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(c->ready());
    EXPECT_EQ(c->pcm(), first);
    EXPECT_EQ(made.load(), 2);
    ASSERT_TRUE(c->release());
    EXPECT_EQ(c->pcm(), first) << "read straight after a release: made on the reader's thread";
    EXPECT_EQ(made.load(), 3);

    const AudioClip plain("p", 1, {0.5f, -0.5f});
    EXPECT_FALSE(plain.release());
    EXPECT_EQ(plain.frames(), 2u);
    const auto fromPcm = AudioClip::fromPcm16("q", 1, {7, 8});
    EXPECT_FALSE(fromPcm->release());
    EXPECT_EQ(fromPcm->pcm(), (std::vector<int16_t>{7, 8}));
}

}  // namespace
}  // namespace eng
