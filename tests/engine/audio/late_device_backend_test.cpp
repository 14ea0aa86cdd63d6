#include "engine/audio/late_device_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "engine/audio/headless_audio_backend.h"

using namespace eng;

namespace {
AudioClipPtr clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(seconds * 44100.0f), 0.1f));
}
}  // namespace

// The device opens on a worker once the first frame is under way; what is asked for meanwhile
// starts on it in order, as it stands then (a stopped voice never starts, a changed gain holds).
TEST(LateDeviceBackend, OpensOnAWorkerAndStartsWhatWasAskedForMeanwhile) {
    double now = 0.0;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> opened{false};
    std::thread::id opener;
    HeadlessAudioBackend* recorder = nullptr;
    LateDeviceBackend b([&]() -> std::unique_ptr<AudioBackend> {
        opened = true;
        opener = std::this_thread::get_id();
        released.wait();
        auto r = std::make_unique<HeadlessAudioBackend>([&now] { return now; });
        recorder = r.get();
        return r;
    });
    const VoiceId music = b.play(clip("theme", 2.0f), true, 0.8f);
    const VoiceId click = b.play(clip("click", 0.1f), false, 1.0f);
    const VoiceId dropped = b.play(clip("door", 0.5f), false, 1.0f);
    b.stop(dropped);
    b.setGain(music, 0.4f);
    b.setPaused(true);
    EXPECT_STREQ(b.name(), "opening");
    EXPECT_TRUE(b.isPlaying(music) && b.isPlaying(click)) << "they start once the device is there";
    EXPECT_FALSE(b.isPlaying(dropped));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(opened.load()) << "nothing opens before the first frame's end";

    b.update();  // the first frame ends: the open starts, and the frame goes on
    EXPECT_EQ(b.device(), nullptr);
    release.set_value();
    b.waitForDevice();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(b.device(), recorder);
    EXPECT_NE(opener, std::this_thread::get_id()) << "opened off the main thread";
    ASSERT_EQ(recorder->requests().size(), 2u);
    EXPECT_EQ(recorder->requests()[0].clip, "theme");
    EXPECT_TRUE(recorder->requests()[0].loop);
    EXPECT_FLOAT_EQ(recorder->requests()[0].gain, 0.4f);
    EXPECT_EQ(recorder->requests()[1].clip, "click");
    EXPECT_STREQ(b.name(), "headless");

    now = 0.05;
    EXPECT_TRUE(b.isPlaying(click));
    now = 0.2;
    b.update();
    EXPECT_FALSE(b.isPlaying(click)) << "ended after its length";
    EXPECT_TRUE(b.isPlaying(music));
    b.setGain(music, 0.2f);
    EXPECT_FLOAT_EQ(recorder->gain(recorder->requests()[0].voice), 0.2f) << "our voices reach the device's";
    b.stop(music);
    EXPECT_FALSE(b.isPlaying(music));
    EXPECT_EQ(recorder->playingCount(), 0u);

    const VoiceId later = b.play(clip("shot", 0.3f), false, 1.0f);
    EXPECT_TRUE(b.isPlaying(later)) << "once open, straight to the device";
    EXPECT_EQ(recorder->requests().size(), 3u);
}

// A device that cannot open leaves the silent recorder in its place; nothing asked for is lost.
TEST(LateDeviceBackend, FallsBackToTheRecorderWhenNothingOpens) {
    LateDeviceBackend b([]() -> std::unique_ptr<AudioBackend> { return nullptr; });
    const VoiceId music = b.play(clip("menu", 1.0f), true, 1.0f);
    b.waitForDevice();
    auto* recorder = dynamic_cast<HeadlessAudioBackend*>(b.device());
    ASSERT_NE(recorder, nullptr);
    ASSERT_EQ(recorder->requests().size(), 1u);
    EXPECT_TRUE(b.isPlaying(music));
}

// A clip made on request (the level theme) is asked for by playing it, and plays once made.
TEST(OnRequestClip, PlayingItStartsItBeingMadeAndItPlaysOnceMade) {
    std::atomic<int> made{0};
    const AudioClipPtr theme = AudioClip::onRequest("theme", 1, [&made] {
        ++made;
        return std::vector<float>(4410, 0.1f);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(made.load(), 0) << "not made before it is asked for";
    EXPECT_FALSE(theme->ready());
    double now = 0.0;
    HeadlessAudioBackend b([&now] { return now; });
    const VoiceId v = b.play(theme, false, 1.0f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!theme->ready() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(theme->ready()) << "made on a worker once played";
    EXPECT_EQ(made.load(), 1);
    now = 1.0;
    b.update();  // its length counts from when it was made
    EXPECT_TRUE(b.isPlaying(v));
    now = 1.2;
    b.update();
    EXPECT_FALSE(b.isPlaying(v));
}

// A layer asked for in step with the music, and placed, keeps both once the device is there, before
// and after it opens.
TEST(LateDeviceBackend, ALayerInStepWithTheMusicAndAPlacedVoiceKeepWhatTheyWereAskedFor) {
    HeadlessAudioBackend* recorder = nullptr;
    LateDeviceBackend b([&]() -> std::unique_ptr<AudioBackend> {
        auto r = std::make_unique<HeadlessAudioBackend>([] { return 0.0; });
        recorder = r.get();
        return r;
    });
    const VoiceId music = b.play(clip("theme", 2.0f), true, 1.0f);
    b.playInStepWith(clip("chase", 1.0f), true, 0.0f, music);
    const VoiceId step = b.play(clip("step", 0.3f), false, 0.5f);
    b.setPlacement(step, VoicePlacement{-0.5f, 900.0f});
    b.waitForDevice();
    ASSERT_NE(recorder, nullptr);
    ASSERT_EQ(recorder->requests().size(), 3u);
    EXPECT_EQ(recorder->requests()[1].inStepWith, recorder->requests()[0].voice);
    EXPECT_EQ(recorder->placement(recorder->requests()[2].voice), (VoicePlacement{-0.5f, 900.0f}));
    // Once open, the same goes straight through.
    b.playInStepWith(clip("chase", 1.0f), true, 0.0f, music);
    EXPECT_EQ(recorder->requests().back().inStepWith, recorder->requests()[0].voice);
}
