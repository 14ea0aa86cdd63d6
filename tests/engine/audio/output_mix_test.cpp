// The mix never clips: the limiter's own behaviour, then a busy menu session (the menu music with
// a burst of button clicks, two of them in one frame) played through the real device backend into
// SDL's file-writing audio driver, whose output is read back and searched for full-scale samples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/output_limiter.h"
#include "engine/audio/sdl_audio_backend.h"

namespace eng {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A tone at `peak` of full scale (mono), `seconds` long.
AudioClipPtr tone(const std::string& name, double hz, float peak, double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = peak * static_cast<float>(std::sin(2.0 * kPi * hz * i / kRate));
    return std::make_shared<AudioClip>(name, 1, std::move(s));
}

TEST(OutputLimiter, QuietPassesLoudIsHeldUnderTheCeilingThenRecovers) {
    OutputLimiter limiter(kRate, 0.891f, 0.05f);
    std::vector<float> quiet(2 * 4410), loud(2 * 4410);
    for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = 0.5f * static_cast<float>(std::sin(i * 0.05));
    std::vector<float> out = quiet;
    limiter.process(out.data(), out.size() / 2, 2);
    EXPECT_EQ(out, quiet);  // nothing near the ceiling is touched

    for (size_t i = 0; i < loud.size(); ++i) loud[i] = 1.8f * static_cast<float>(std::sin(i * 0.05));
    limiter.process(loud.data(), loud.size() / 2, 2);
    float peak = 0.0f;
    for (float v : loud) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, limiter.ceiling());
    EXPECT_GT(peak, 0.8f);  // turned down, not silenced
    EXPECT_LT(limiter.gain(), 0.6f);

    std::vector<float> silence(2 * kRate / 2, 0.0f);  // half a second: ten release times
    limiter.process(silence.data(), silence.size() / 2, 2);
    EXPECT_GT(limiter.gain(), 0.99f);
}

TEST(DeviceMix, ABusyMenuSessionHasNoFullScaleSample) {
    const auto file = std::filesystem::temp_directory_path() / ("br-mix-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string why;
    auto backend = SdlAudioBackend::open(&why);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    if (!backend) GTEST_SKIP() << "SDL's file audio driver is not available: " << why;

    // The menu music peaks at -3 dBFS and a click at -1 dBFS, as the game's own clips do.
    auto music = tone("MainMenuClip", 220.0, 0.708f, 2.0);
    auto click = tone("GenericButtonClick", 1000.0, 0.891f, 0.08);
    backend->play(music, true, 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 12; ++i) {
        backend->play(click, false, 1.0f);
        if (i % 4 == 0) backend->play(click, false, 1.0f);  // two clicks in one frame
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    backend.reset();  // closes the device: the file is complete

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples((std::filesystem::file_size(file)) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    std::filesystem::remove(file);
    ASSERT_GT(samples.size(), static_cast<size_t>(kRate));  // at least half a second of stereo
    int fullScale = 0;
    float peak = 0.0f;
    for (float v : samples) {
        peak = std::max(peak, std::abs(v));
        if (std::abs(v) >= 0.999f) ++fullScale;
    }
    EXPECT_EQ(fullScale, 0);
    EXPECT_GT(peak, 0.5f);  // the session was heard, not lost
}

}  // namespace
}  // namespace eng
