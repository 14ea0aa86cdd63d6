#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/platform/log.h"

using namespace eng;

namespace {
AudioClipPtr tone(const std::string& name, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 44100.0f));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.2f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / 44100.0f);
    return std::make_shared<AudioClip>(name, 1, std::move(s));
}
// A 0.1 s clip whose samples a worker makes only once `released` is set.
AudioClipPtr clipMadeOnceReleased(std::shared_future<void> released) {
    return AudioClip::deferred(
        "slow", 1,
        [released] {
            released.wait();
            return std::vector<float>(4410, 0.1f);
        },
        true);
}
}  // namespace

TEST(HeadlessAudioBackend, VoicesPlayForTheClipLengthOnItsClock) {
    double now = 10.0;
    // The clock reads now by reference, so assigning to it moves the backend's time; now is
    // declared first in order to outlive the backend.
    HeadlessAudioBackend b([&now] { return now; });
    const VoiceId once = b.play(tone("a", 0.5f), false, 1.0f);
    const VoiceId loop = b.play(tone("b", 0.5f), true, 1.0f);
    // Voice id 0 means that nothing was started. The call leaves no request either, which is why
    // only two are counted at the end.
    EXPECT_EQ(b.play(nullptr, false, 1.0f), 0u) << "no clip, no voice";
    // Started at 10.0 with a length of 0.5 s, the one-shot is due to end at 10.5; the two times
    // checked lie just either side.
    now = 10.49;
    EXPECT_TRUE(b.isPlaying(once));
    now = 10.51;
    EXPECT_FALSE(b.isPlaying(once));
    EXPECT_TRUE(b.isPlaying(loop));
    b.stop(loop);
    EXPECT_FALSE(b.isPlaying(loop));
    EXPECT_EQ(b.requests().size(), 2u);
    EXPECT_DOUBLE_EQ(b.requests()[0].startedAt, 10.0);
}

// The device backend on SDL's dummy driver: a real mixer that plays into nothing.
TEST(SdlAudioBackend, OverlappingVoicesOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto b = SdlAudioBackend::open(&why);
    if (!b) GTEST_SKIP() << "no dummy audio driver here: " << why;

    const AudioClipPtr shot = tone("shot", 0.4f);
    const VoiceId a = b->play(shot, false, 1.0f);
    const VoiceId c = b->play(shot, false, 0.5f);
    // Shorter than the 0.4 s shot, so the loop has to repeat to be still playing when the shot is
    // over.
    const VoiceId music = b->play(tone("loop", 0.2f), true, 0.8f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(c, 0u);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(b->isPlaying(a));
    EXPECT_TRUE(b->isPlaying(c)) << "effects overlap on channels of their own";

    b->stop(a);
    EXPECT_FALSE(b->isPlaying(a));
    EXPECT_TRUE(b->isPlaying(c));

    // A one-shot ends by itself; the loop does not.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (b->isPlaying(c) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(b->isPlaying(c));
    EXPECT_TRUE(b->isPlaying(music));
    unsetenv("SDL_AUDIODRIVER");
}

// A clip still being made on a worker: play returns at once with a voice that counts as playing,
// and the voice sounds for the clip's length from when the samples are there.
TEST(AudioBackends, AClipStillBeingMadeStartsOnceMadeWithoutHoldingThePlayer) {
    double now = 5.0;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    std::unique_ptr<AudioBackend> device = SdlAudioBackend::open(&why);
    unsetenv("SDL_AUDIODRIVER");
    std::vector<std::unique_ptr<AudioBackend>> backends;
    backends.push_back(std::make_unique<HeadlessAudioBackend>([&now] { return now; }));
    if (device) backends.push_back(std::move(device));
    for (auto& b : backends) {
        SCOPED_TRACE(b->name());
        now = 5.0;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        const AudioClipPtr slow = clipMadeOnceReleased(released);
        const VoiceId v = b->play(slow, false, 1.0f);  // would hang here if play waited for the samples
        ASSERT_NE(v, 0u);
        EXPECT_FALSE(slow->ready());
        now = 60.0;
        b->update();
        EXPECT_TRUE(b->isPlaying(v)) << "waiting for its samples, not over";
        const VoiceId stopped = b->play(slow, true, 1.0f);
        b->stop(stopped);
        EXPECT_FALSE(b->isPlaying(stopped)) << "stopped before it could start";
        release.set_value();
        slow->pcm();
        b->update();
        EXPECT_TRUE(b->isPlaying(v)) << "started once made";
        EXPECT_FALSE(b->isPlaying(stopped)) << "a stopped voice does not start later";
        now = 60.2;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (b->isPlaying(v) && std::chrono::steady_clock::now() < deadline) {
            b->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(b->isPlaying(v)) << "and ends after its length";
    }
}

// A scripted run's recorder waits for the samples, so when a voice ends depends on the frames'
// clock alone and not on how fast a worker made the clip: the same script gives the same dump.
TEST(HeadlessAudioBackend, AScriptedRunCountsAClipBeingMadeFromItsRequest) {
    double now = 5.0;
    HeadlessAudioBackend b([&now] { return now; }, HeadlessAudioBackend::ClipWait::WaitForSamples);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const AudioClipPtr slow = clipMadeOnceReleased(released);
    std::thread maker([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    const VoiceId v = b.play(slow, false, 1.0f);
    maker.join();
    EXPECT_TRUE(slow->ready());
    now = 5.09;
    EXPECT_TRUE(b.isPlaying(v));
    now = 5.11;
    EXPECT_FALSE(b.isPlaying(v)) << "over 0.1 s after the request, with no update in between";
}

TEST(AudioSystem, FallsBackToTheSilentRecorderWhenTheDeviceCannotOpen) {
    Log::setEchoToStderr(false);
    // Emptied first, so that the message found below can only come from this attempt.
    Log::clear();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = AudioSystem::makeBackend(false);
    // Unset before the checks, so that a failed assertion cannot leave the bad driver name to
    // later tests.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->name(), "headless");
    EXPECT_TRUE(Log::contains("[Audio] cannot open the audio device"));
}
