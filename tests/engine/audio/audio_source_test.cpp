/*
 * Checks what an audio source asks of the backend and what it reports about itself, using the
 * headless recorder in place of a device. The fixture loads a scene with two sources; tests call
 * play, playOneShot and the setters, then compare the source with the recorder's list of requests,
 * its gains and its count of playing voices. Time moves only when frames() runs the engine, so
 * sounds started without frames in between begin at the same moment. One test reads the automation
 * dump of music and effects, and the last builds its own engine without an audio system.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"

using namespace eng;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Samples of zero are enough here, since the recorder is asked only about a clip's name, length
// and gain, never its sound.
AudioClipPtr silentClip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(seconds * 44100.0f), 0.0f));
}

// One scene with a "Speaker" object carrying an AudioSource, on the silent recorder.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        Log::clear();
        e.scenes().registerScene("Audio", [](SceneRecipe& r) {
            r.step("objects", [](Scene& s) {
                s.create("Speaker").addComponent<AudioSource>();
                s.create("Radio").addComponent<AudioSource>();
            });
        });
        e.scenes().loadSceneNow("Audio");
        source = e.findIncludingInactive("Speaker")->getComponent<AudioSource>();
    }
    void frames(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) e.runFrame(kStep);
    }
    // The recorder is there because the fixture adds the headless audio system; with a real device
    // there would be none to refer to.
    HeadlessAudioBackend& recorder() { return *audio.recorder(); }
    // The dump is registered as a function under "sound", so each call gives the state at that
    // moment.
    nlohmann::json dump() { return e.automation().dumpMembers().at("sound")(); }

    Engine e;
    // Built from e, so it must stay declared after it: members are initialised in the order they
    // are declared.
    AudioSystem& audio = AudioSystem::addHeadless(e);
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, TwoOneShotsPlayTogetherEachForItsOwnLength) {
    source->playOneShot(silentClip("ShootM4", 0.5f));
    source->playOneShot(silentClip("Door", 1.0f));

    ASSERT_EQ(recorder().requests().size(), 2u);
    EXPECT_EQ(recorder().playingCount(), 2u);
    EXPECT_TRUE(source->isPlaying());

    // 0.75 s lies between the two lengths of 0.5 and 1 s; the next half second takes the clock to
    // 1.25 s, past both.
    frames(0.75f);
    EXPECT_EQ(recorder().playingCount(), 1u) << "the shorter shot has ended, the longer goes on";
    EXPECT_TRUE(source->isPlaying());

    frames(0.5f);
    EXPECT_EQ(recorder().playingCount(), 0u);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipWhileOneShotsGoOnAndStopEndsEverything) {
    source->setClip(silentClip("MainMenuClip", 2.0f));
    source->setLoop(true);
    source->play();
    source->playOneShot(silentClip("GenericButtonClick", 1.0f));
    source->play();  // same clip again: from the beginning, on a new voice

    // In order of the calls: the first play, the one-shot, the second play. Restarting stops only
    // the voice of the earlier play, not the channel's one-shots.
    const auto& req = recorder().requests();
    ASSERT_EQ(req.size(), 3u);
    EXPECT_FALSE(recorder().isPlaying(req[0].voice)) << "the first play was replaced";
    EXPECT_TRUE(recorder().isPlaying(req[1].voice)) << "the one-shot is untouched by play()";
    EXPECT_TRUE(recorder().isPlaying(req[2].voice));

    // Longer than the 2 s clip, so a voice that did not loop would have ended.
    frames(3.0f);
    EXPECT_TRUE(recorder().isPlaying(req[2].voice)) << "a looping clip outlasts its length";

    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(recorder().playingCount(), 0u);
}

TEST_F(AudioSourceTest, DisabledChannelFallsSilentAndIgnoresPlayRequests) {
    source->setClip(silentClip("GamePlayClip", 5.0f));
    source->setLoop(true);
    source->play();
    source->playOneShot(silentClip("Door", 2.0f));
    ASSERT_TRUE(source->isPlaying());

    // Disabling ends the looping voice and the one-shot alike.
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(recorder().playingCount(), 0u);

    source->play();
    source->playOneShot(silentClip("ShootM4", 1.0f));
    // The two requests are those made before the source was disabled; the ignored ones leave no
    // trace in the recorder.
    EXPECT_EQ(recorder().requests().size(), 2u) << "requests while disabled never reach the backend";
    EXPECT_FALSE(source->isPlaying());

    source->setEnabled(true);
    // Playing works again once the source is enabled, and this becomes the third request, the last
    // one counted below.
    source->play();
    EXPECT_TRUE(source->isPlaying());

    // Deactivating the object silences the channel in the same way.
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->playOneShot(silentClip("ShootM4", 1.0f));
    // Still three: the shot asked for on the inactive object was dropped.
    EXPECT_EQ(recorder().requests().size(), 3u);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndAppliedToWhatPlays) {
    source->setClip(silentClip("MainMenuClip", 5.0f));
    source->setLoop(true);
    source->play();
    // The newest request belongs to the play just made; its voice is kept so that its gain can be
    // followed while the volume changes.
    const VoiceId voice = recorder().requests().back().voice;

    struct Case {
        float asked, expected;
    };
    // Values outside 0 to 1 are held at the nearer end, so 1.7 becomes 1 and -0.5 becomes 0, and
    // the new volume reaches the voice already playing.
    for (Case c : {Case{-0.5f, 0.0f}, Case{0.3f, 0.3f}, Case{1.7f, 1.0f}, Case{1.0f, 1.0f}}) {
        source->setVolume(c.asked);
        EXPECT_FLOAT_EQ(source->volume(), c.expected) << "asked " << c.asked;
        EXPECT_FLOAT_EQ(recorder().gain(voice), c.expected) << "asked " << c.asked;
    }

    source->setVolume(0.6f);
    // 0.6 for the channel times 0.5 for the shot gives a gain of 0.3.
    source->playOneShot(silentClip("Door", 2.0f), 0.5f);
    const VoiceId shot = recorder().requests().back().voice;
    EXPECT_FLOAT_EQ(recorder().gain(shot), 0.3f) << "a one-shot's scale multiplies the channel volume";

    source->setMute(true);
    EXPECT_FLOAT_EQ(recorder().gain(voice), 0.0f);
    EXPECT_FLOAT_EQ(recorder().gain(shot), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "muted is silent, not stopped";
    // Muting leaves the stored volume alone, so the looping voice goes back to 0.6 without being
    // set again.
    source->setMute(false);
    EXPECT_FLOAT_EQ(recorder().gain(voice), 0.6f);
}

TEST_F(AudioSourceTest, SoundDumpNamesTheMusicThatPlaysAndEveryEffectInOrder) {
    // A second source, because the dump covers the whole engine and not one channel.
    AudioSource* radio = e.findIncludingInactive("Radio")->getComponent<AudioSource>();
    EXPECT_EQ(dump()["music"], "");
    EXPECT_EQ(dump()["musicPlaying"], false);

    radio->setClip(silentClip("MainMenuClip", 20.0f));
    radio->setLoop(true);
    radio->play();
    source->playOneShot(silentClip("GenericButtonClick", 0.1f));
    source->setClip(silentClip("Door", 1.0f));
    source->setLoop(false);
    source->play();  // a non-looping play counts as an effect
    source->playOneShot(silentClip("GenericButtonClick", 0.1f));

    nlohmann::json d = dump();
    EXPECT_EQ(d["music"], "MainMenuClip");
    EXPECT_EQ(d["musicPlaying"], true);
    // Effects are listed in the order they were started, with repeats kept, whichever method of
    // the source started them.
    EXPECT_EQ(d["effects"], nlohmann::json::array({"GenericButtonClick", "Door", "GenericButtonClick"}));

    // Music started on another source takes over; the stopped menu music no longer counts.
    radio->stop();
    source->setClip(silentClip("GamePlayClip", 20.0f));
    source->setLoop(true);
    source->play();
    EXPECT_EQ(dump()["music"], "GamePlayClip");
    EXPECT_EQ(dump()["musicPlaying"], true);

    // This ends every voice of the source, yet the dump still lists three effects: it records what
    // was started, not what is sounding.
    source->stop();
    d = dump();
    EXPECT_EQ(d["music"], "GamePlayClip") << "the last music started is still named";
    EXPECT_EQ(d["musicPlaying"], false);
    EXPECT_EQ(d["effects"].size(), 3u) << "music is not an effect";
}

TEST(AudioWithoutSystem, SourcesStaySilentAndSaySoOnce) {
    Log::setEchoToStderr(false);
    Log::clear();
    // No audio system is added to this engine, so the source has no backend to play on.
    Engine e;
    e.scenes().registerScene("Quiet", [](SceneRecipe& r) {
        r.step("objects", [](Scene& s) { s.create("Speaker").addComponent<AudioSource>(); });
    });
    e.scenes().loadSceneNow("Quiet");
    AudioSource* s = e.findIncludingInactive("Speaker")->getComponent<AudioSource>();
    s->playOneShot(silentClip("Door", 1.0f));
    // The same request again, to show that the missing system is reported once and not for each
    // sound.
    s->playOneShot(silentClip("Door", 1.0f));
    EXPECT_FALSE(s->isPlaying());
    int lines = 0;
    // Adds 1 for each log line holding the phrase, so the sum is the number of reports.
    for (const std::string& l : Log::lines()) lines += l.find("no AudioSystem") != std::string::npos;
    EXPECT_EQ(lines, 1);
}
