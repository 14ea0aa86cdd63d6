// Sound placed in the world: how a spatial channel is heard from the listener's place (quieter
// further off, turned to the side it comes from, dulled behind something solid), through the audio
// service on the silent recorder, and what the state dump shows of it.
#include "engine/audio/spatial_audio.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"

using namespace eng;

namespace {

// Frame counts below turn into time at this step: 15 frames are a quarter of a second.
constexpr float kStep = 1.0f / 60.0f;

// The recorder is asked about requests, gains and placements, not about sound, so zero samples do.
// Only the length counts: 0.5 s gives 22050 samples.
AudioClipPtr silentClip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(seconds * 44100.0f), 0.0f));
}

TEST(SpatialAudio, GainFallsWithDistanceAndIsGoneAtTheFarEnd) {
    EXPECT_EQ(distanceGain(0.5f, 2.0f, 40.0f), 1.0f);
    EXPECT_EQ(distanceGain(2.0f, 2.0f, 40.0f), 1.0f);
    // Between the two distances the gain is the near one over the distance: 2/4 here, 2/8 on the
    // next line.
    EXPECT_NEAR(distanceGain(4.0f, 2.0f, 40.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(distanceGain(8.0f, 2.0f, 40.0f), 0.25f, 1e-5f);
    // The plain ratio would still leave 2/40 = 0.05 here, so the curve has to reach exact zero at
    // the far end itself, not only beyond it.
    EXPECT_EQ(distanceGain(40.0f, 2.0f, 40.0f), 0.0f);
    EXPECT_EQ(distanceGain(90.0f, 2.0f, 40.0f), 0.0f);
    float last = 1.0f;
    // The curve need not keep to the ratio all the way out, so this sweep only asks that it never
    // rises. Equal neighbours pass.
    for (float d = 2.0f; d < 40.0f; d += 0.5f) {
        const float g = distanceGain(d, 2.0f, 40.0f);
        EXPECT_LE(g, last) << d;
        last = g;
    }
}

TEST(SpatialAudio, PanFollowsTheSideTheSoundComesFrom) {
    // The second vector points to the listener's right, so the pan is how far the unit direction
    // to the sound lies along it.
    const Ears ears{{1.0f, 1.6f, 1.0f}, {1.0f, 0.0f, 0.0f}};
    EXPECT_NEAR(panFor(ears, {6.0f, 1.6f, 1.0f}), 1.0f, 1e-5f);      // right
    EXPECT_NEAR(panFor(ears, {-4.0f, 1.6f, 1.0f}), -1.0f, 1e-5f);    // left
    EXPECT_NEAR(panFor(ears, {1.0f, 1.6f, -9.0f}), 0.0f, 1e-5f);     // ahead
    EXPECT_NEAR(panFor(ears, {1.0f, 1.6f, 9.0f}), 0.0f, 1e-5f);      // behind
    // The offset is (5, 0, -5), about 7.071 long, and 5/7.071 gives 0.7071.
    EXPECT_NEAR(panFor(ears, {6.0f, 1.6f, -4.0f}), 0.7071f, 1e-3f);  // ahead and to the right
    // A sound exactly at the ears has no direction to normalise; it must come out centred, not as
    // a NaN.
    EXPECT_EQ(panFor(ears, ears.position), 0.0f);
}

TEST(SpatialAudio, MuffleLowersTheCutoffFromNoneToTheMuffledOne) {
    // Zero means no filter at all, not a cutoff at 0 Hz, which is why a little muffle gives a high
    // number and none gives the lowest.
    EXPECT_EQ(lowPassFor(0.0f), 0.0f);
    EXPECT_NEAR(lowPassFor(1.0f), kMuffledCutoffHz, 0.5f);
    EXPECT_GT(lowPassFor(0.5f), kMuffledCutoffHz);
    EXPECT_LT(lowPassFor(0.5f), kClearCutoffHz);
}

// A listener at the origin facing -Z and a spatial "Monster" channel, on the silent recorder.
class SpatialSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        e.scenes().registerScene("World", [](SceneRecipe& r) {
            r.step("objects", [](Scene& s) {
                s.create("Ears").addComponent<AudioListener>();
                auto& m = s.create("Monster").addComponent<AudioSource>();
                m.spatial = true;
                // These are the distances used in the curve test above, so an expected gain below
                // is 2 over the distance in metres or units from the origin.
                m.minDistance = 2.0f;
                m.maxDistance = 40.0f;
                s.create("Music").addComponent<AudioSource>();
            });
        });
        e.scenes().loadSceneNow("World");
        monster = e.findIncludingInactive("Monster")->getComponent<AudioSource>();
        e.runFrame(kStep);
    }
    // Plays a footstep from `at` and lets a frame place it; returns the voice.
    VoiceId stepAt(glm::vec3 at) {
        // The move comes before the play, so the voice starts from `at`. The last request is this
        // step only as long as the frame starts no other voice.
        monster->transform().setPosition(at);
        monster->playOneShot(silentClip("Step", 0.5f));
        e.runFrame(kStep);
        return recorder().requests().back().voice;
    }
    HeadlessAudioBackend& recorder() { return *audio.recorder(); }
    nlohmann::json dump() { return e.automation().dumpMembers().at("sound")(); }

    // Has to stay above `audio`, whose initialiser takes the engine: members are built in the
    // order they are declared.
    Engine e;
    AudioSystem& audio = AudioSystem::addHeadless(e);
    AudioSource* monster = nullptr;
};

TEST_F(SpatialSourceTest, AFootstepIsHeardFromWhereItIsFromItsFirstSample) {
    monster->transform().setPosition({8.0f, 0.0f, 0.0f});
    monster->playOneShot(silentClip("Step", 0.5f));
    // No frame has run since the move and the play, so the gain must have been worked out in the
    // play itself: 2/8 = 0.25.
    const HeadlessAudioBackend::Request& r = recorder().requests().back();
    EXPECT_NEAR(r.gain, 0.25f, 1e-4f) << "started at its distance's gain, not at full";
    EXPECT_NEAR(recorder().placement(r.voice).pan, 1.0f, 1e-4f);
}

TEST_F(SpatialSourceTest, NearerIsLouderAndThePanFollowsTheListenersTurn) {
    const VoiceId far = stepAt({0.0f, 0.0f, -16.0f});
    EXPECT_NEAR(recorder().gain(far), 0.125f, 1e-4f);
    const VoiceId near = stepAt({0.0f, 0.0f, -4.0f});
    EXPECT_NEAR(recorder().gain(near), 0.5f, 1e-4f);
    // The first step began at 2/16 = 0.125 but belongs to the same channel, so moving the monster
    // to 4 away brings it to 2/4 as well.
    EXPECT_NEAR(recorder().gain(far), 0.5f, 1e-4f) << "every voice of a channel sounds from where it is";
    EXPECT_NEAR(recorder().placement(near).pan, 0.0f, 1e-4f);
    // The listener turns left: what was ahead is now to the right, and a sound moving with the
    // monster follows it.
    e.findIncludingInactive("Ears")->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    // A yaw of 90 degrees turns the facing from -Z to -X and the right side from +X to -Z, where
    // the monster stands.
    e.runFrame(kStep);
    EXPECT_NEAR(recorder().placement(near).pan, 1.0f, 1e-3f);
    monster->transform().setPosition({0.0f, 0.0f, 4.0f});
    e.runFrame(kStep);
    EXPECT_NEAR(recorder().placement(near).pan, -1.0f, 1e-3f);
    // A volume change keeps the distance.
    monster->setVolume(0.5f);
    // 0.5 for the volume times 2/4 for the distance, read with no frame in between.
    EXPECT_NEAR(recorder().gain(near), 0.25f, 1e-4f);
}

TEST_F(SpatialSourceTest, AVoiceBehindAWallIsMuffledAndClearsWhenTheWayIsOpen) {
    bool wall = true;
    std::vector<std::pair<glm::vec3, glm::vec3>> looks;
    // Both locals are captured by reference, so flipping `wall` later changes what the next look
    // answers.
    audio.setOcclusionTest([&](glm::vec3 from, glm::vec3 to) {
        looks.emplace_back(from, to);
        return wall;
    });
    monster->setClip(silentClip("Grunt", 5.0f));
    monster->setLoop(true);
    monster->transform().setPosition({6.0f, 0.0f, 0.0f});
    for (int i = 0; i < 15; ++i) e.runFrame(kStep);  // looked along twice, silent as it is
    monster->play();
    const VoiceId v = recorder().requests().back().voice;
    ASSERT_FALSE(looks.empty());
    EXPECT_EQ(looks.back().second, glm::vec3(6.0f, 0.0f, 0.0f)) << "along the line from the listener";
    EXPECT_NEAR(recorder().placement(v).lowPassHz, kMuffledCutoffHz, 1.0f) << "muffled from its first sample";
    EXPECT_TRUE(dump()["spatial"][0]["muffled"].get<bool>());

    wall = false;
    // Long enough to take in one more look, which then finds the way open.
    for (int i = 0; i < 7; ++i) e.runFrame(kStep);  // the next look
    const float easing = recorder().placement(v).lowPassHz;
    EXPECT_GT(easing, kMuffledCutoffHz) << "the muffle eases off";
    for (int i = 0; i < 30; ++i) e.runFrame(kStep);
    // Exact zero: once the muffle has run out the filter is off, not just set very high.
    EXPECT_EQ(recorder().placement(v).lowPassHz, 0.0f);
    const size_t looked = looks.size();
    // 52 frames have run since the test was set, so a look on each would go far past this bound.
    EXPECT_LE(looked, 10u) << "looks are spaced, not one a frame";
    EXPECT_GE(looked, 4u);

    const nlohmann::json sound = dump();
    ASSERT_EQ(sound["spatial"].size(), 1u);
    EXPECT_EQ(sound["spatial"][0]["source"], "Monster");
    EXPECT_EQ(sound["spatial"][0]["clip"], "Grunt");
    EXPECT_FALSE(sound["spatial"][0]["muffled"].get<bool>());
    EXPECT_NEAR(sound["spatial"][0]["pan"].get<float>(), 1.0f, 1e-3f);
    // The monster is 6 away, so 2/6.
    EXPECT_NEAR(sound["spatial"][0]["gain"].get<float>(), 2.0f / 6.0f, 1e-3f);
    EXPECT_EQ(sound["music"], "") << "a spatial loop is no music";
}

TEST_F(SpatialSourceTest, PlacedEffectsAreCountedAndLayersListedApartFromTheMusic) {
    stepAt({3.0f, 0.0f, 0.0f});
    stepAt({3.0f, 0.0f, 0.0f});
    AudioSource& music = *e.findIncludingInactive("Music")->getComponent<AudioSource>();
    music.setClip(silentClip("Theme", 10.0f));
    music.setLoop(true);
    music.play();
    auto& layer = music.gameObject().addComponent<AudioSource>();
    // Set before the layer plays. It shares the music's game object, so the flag, not the object,
    // tells the two apart.
    layer.musicLayer = true;
    layer.setClip(silentClip("Chase", 10.0f));
    layer.setLoop(true);
    layer.setVolume(0.3f);
    layer.play();
    e.runFrame(kStep);
    const nlohmann::json sound = dump();
    EXPECT_EQ(sound["placedEffects"]["Step"], 2);
    EXPECT_TRUE(sound["effects"].empty()) << "footsteps do not flood the effects";
    EXPECT_EQ(sound["music"], "Theme") << "the layer started later is not the music";
    // Both loops are listed, the theme first as it started first, so the layer is at index 1.
    ASSERT_EQ(sound["loops"].size(), 2u);
    EXPECT_EQ(sound["loops"][1]["clip"], "Chase");
    EXPECT_NEAR(sound["loops"][1]["gain"].get<float>(), 0.3f, 1e-5f);
}

TEST_F(SpatialSourceTest, WithNoListenerASpatialChannelIsHeardAsItWasLast) {
    const VoiceId before = stepAt({8.0f, 0.0f, 0.0f});
    EXPECT_NEAR(recorder().gain(before), 0.25f, 1e-4f);
    // The ears go (a cutscene's camera takes over): nothing jumps to full loudness.
    e.findIncludingInactive("Ears")->setActive(false);
    // At 2 away a listener would hear full gain, so the 0.25 below can only be the value held from
    // 8 away. The pan would be 1 from either place.
    const VoiceId v = stepAt({2.0f, 0.0f, 0.0f});
    EXPECT_NEAR(recorder().gain(v), 0.25f, 1e-4f);
    EXPECT_NEAR(recorder().placement(v).pan, 1.0f, 1e-4f);
}

TEST_F(SpatialSourceTest, ASilentChannelIsPlacedAndShownAsItWouldBeHeard) {
    monster->transform().setPosition({-4.0f, 0.0f, 0.0f});
    // Nothing is played here; the frame alone must place the channel, 2/4 in gain and fully left.
    e.runFrame(kStep);
    const nlohmann::json sound = dump();
    ASSERT_EQ(sound["spatial"].size(), 1u);
    EXPECT_FALSE(sound["spatial"][0]["playing"].get<bool>());
    EXPECT_NEAR(sound["spatial"][0]["gain"].get<float>(), 0.5f, 1e-4f);
    EXPECT_NEAR(sound["spatial"][0]["pan"].get<float>(), -1.0f, 1e-4f);
}

}  // namespace
