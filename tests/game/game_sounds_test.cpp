/*
 * Measures the game's sound clips sample by sample: length, loudness, silence at the edges and,
 * for music, sound in every whole second. The first three tests read the shared set, with a table
 * of allowed lengths for the first. The last builds a set of its own, because it must see the
 * level theme before anything has asked for it, and the shared set's theme may already have been
 * made by the other tests.
 */
#include "content/sounds/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

using namespace eng;

namespace {

struct Expect {
    GameSound sound;
    double minSeconds, maxSeconds;
};

// What each sound must be like to pass as what it is called.
const Expect kExpected[] = {
    {GameSound::MenuMusic, 20.0, 30.0},  {GameSound::LevelMusic, 20.0, 30.0},   {GameSound::ButtonClick, 0.03, 0.2},
    {GameSound::LevelFailed, 1.5, 4.0},  {GameSound::LevelSuccess, 1.5, 4.0},   {GameSound::EvilLaugh, 1.5, 4.0},
    {GameSound::MagicShimmer, 1.0, 3.0}, {GameSound::DoorCreak, 0.6, 2.5},      {GameSound::DrawerSlide, 0.3, 1.5},
    {GameSound::WrongCode, 0.3, 1.2},    {GameSound::MonsterDeath, 0.6, 2.5},   {GameSound::RifleShot, 0.2, 1.0},
    {GameSound::RocketShot, 0.6, 2.5},   {GameSound::EmptyGunClick, 0.05, 0.4}, {GameSound::MonsterStep, 0.1, 0.5},
    {GameSound::MonsterGrunt, 0.3, 1.2}, {GameSound::Heartbeat, 0.3, 0.8},      {GameSound::ChaseMusic, 4.0, 16.0},
    {GameSound::Explosion, 0.8, 2.5},    {GameSound::BulletHit, 0.1, 0.5},
};

// Largest absolute sample among the first (or last) `frames` frames.
float edgePeak(const AudioClip& c, size_t frames, bool atEnd) {
    const size_t size = c.pcm().size();
    // Samples of all channels lie in one array, so 32 stereo frames are 64 samples. A clip shorter
    // than that is read whole instead of past its end.
    const size_t n = std::min(size, frames * static_cast<size_t>(c.channels()));
    float p = 0.0f;
    for (size_t i = 0; i < n; ++i) p = std::max(p, std::fabs(c.sample(atEnd ? size - 1 - i : i)));
    return p;
}

}  // namespace

TEST(GameSounds, EverySoundIsAudibleUnclippedAndOfItsLength) {
    const GameSounds& clips = GameSounds::shared();
    std::set<std::string> names;
    for (const Expect& x : kExpected) {
        const AudioClipPtr& c = clips.get(x.sound);
        // Stops the test here, since the lines below dereference the clip.
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->name());
        names.insert(c->name());
        EXPECT_EQ(c->sampleRate(), 44100);
        EXPECT_EQ(c->channels(), GameSounds::isMusic(x.sound) ? 2 : 1);
        EXPECT_GE(c->length(), x.minSeconds);
        EXPECT_LE(c->length(), x.maxSeconds);
        EXPECT_GT(c->rms(), 0.03f) << "audible";
        EXPECT_LT(c->peak(), 0.95f) << "headroom, no clipping";
        EXPECT_GT(c->peak(), 0.5f) << "loud enough";
        // Looking a clip up by name must give the same clip as looking it up by its enum value.
        EXPECT_EQ(clips.find(c->name()), c);
    }
    // Also catches a sound missing from kExpected: the set then holds fewer names than kCount.
    EXPECT_EQ(names.size(), GameSounds::kCount) << "every clip has a name of its own";
}

TEST(GameSounds, MusicLoopsStartAndEndAtRestWithSoundAllThroughout) {
    for (GameSound s : {GameSound::MenuMusic, GameSound::LevelMusic, GameSound::ChaseMusic}) {
        const AudioClip& c = *GameSounds::shared().get(s);
        SCOPED_TRACE(c.name());
        EXPECT_LT(edgePeak(c, 32, false), 0.02f) << "starts near zero";
        EXPECT_LT(edgePeak(c, 32, true), 0.02f) << "ends near zero, so the loop point does not click";
        // No gap in the music: every second of it carries sound.
        const size_t window = 44100 * 2;
        // One window is a second of stereo at 44100 Hz. A last part shorter than that is not
        // measured, so a 20.5 s clip is checked in 20 windows.
        for (size_t at = 0; at + window <= c.pcm().size(); at += window) {
            double sum = 0.0;
            for (size_t i = at; i < at + window; ++i) sum += c.sample(i) * c.sample(i);
            EXPECT_GT(std::sqrt(sum / window), 0.03) << "second " << at / window;
        }
    }
}

TEST(GameSounds, EffectsStartAtRestAndDieAway) {
    for (size_t i = 0; i < GameSounds::kCount; ++i) {
        const auto s = static_cast<GameSound>(i);
        // Loops have their own edge test above, with limits for stereo clips.
        if (GameSounds::isMusic(s)) continue;
        const AudioClip& c = *GameSounds::shared().get(s);
        SCOPED_TRACE(c.name());
        EXPECT_LT(std::fabs(c.sample(0)), 0.05f);
        EXPECT_LT(edgePeak(c, 16, true), 0.02f);
    }
}

// The level theme is heard only in GamePlay: start-up makes every other sound, and the theme only
// once it is asked for (played, when GamePlay first loads), on a worker.
TEST(GameSounds, TheLevelThemeIsMadeOnlyWhenAskedFor) {
    const GameSounds sounds = GameSounds::build();
    for (size_t i = 0; i < GameSounds::kCount; ++i)
        if (static_cast<GameSound>(i) != GameSound::LevelMusic) sounds.get(static_cast<GameSound>(i))->pcm();
    // Leaves time for background work set off by the other sounds to show itself before the theme
    // is found not ready.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const AudioClipPtr& theme = sounds.get(GameSound::LevelMusic);
    EXPECT_FALSE(theme->ready()) << "made at start-up";
    theme->prepare();
    // The deadline turns a theme that never gets ready into a failed check rather than a test that
    // hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!theme->ready() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(theme->ready());
    EXPECT_GE(theme->length(), 20.0);
}
