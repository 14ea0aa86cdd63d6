/*
 * Checks a timeline's clock and its effect on the scene by activating the object that carries it
 * and running whole engine frames of 1/60 s. The fixture loads a scene with one activation track
 * and one camera track, left inactive so that each test decides when playback starts. Tests may
 * change the duration, wrap mode or time scale, then advance time with seconds() and read the
 * timeline's state and the objects it drives. Expected values follow from the two camera keys and
 * the one activation interval.
 */
#include "engine/anim/timeline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

using namespace eng;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// An inactive "Cutscene" object with a Timeline that shows "Girl" from 1 s to 2 s and moves
// "Cam" from x = 0 at 0 s to x = 4 at 3 s.
class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        e.scenes().registerScene("Cut", [](SceneRecipe& r) {
            r.step("objects", [](Scene& s) {
                GameObject& cut = s.create("Cutscene");
                GameObject& girl = s.create("Girl", &cut);
                // Hidden from the start, so that her appearing is the track's doing and going back
                // after a stop means hidden again.
                girl.setActive(false);
                GameObject& cam = s.create("Cam", &cut);
                Timeline& t = cut.addComponent<Timeline>();
                t.addActivationTrack(girl).addClip(1.0, 2.0);
                // The last key, at 3 s, lies beyond the end of the girl's clip at 2 s, so it sets
                // the duration the timeline reports.
                t.addCameraTrack(cam, Interpolation::Linear)
                    .key(0.0, {0, 1, 0}, glm::vec3(0, 0, 0))
                    .key(3.0, {4, 1, 0}, glm::vec3(0, 90, 0));
                cut.setActive(false);
            });
        });
        e.scenes().loadSceneNow("Cut");
        cut = e.findIncludingInactive("Cutscene");
        girl = e.findIncludingInactive("Girl");
        cam = e.findIncludingInactive("Cam");
        timeline = cut->getComponent<Timeline>();
    }
    void seconds(float s) {
        // Rounds to the nearest frame, so 1.5 s is 90 frames.
        for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i) e.runFrame(kStep);
    }

    Engine e;
    GameObject *cut = nullptr, *girl = nullptr, *cam = nullptr;
    Timeline* timeline = nullptr;
};

}  // namespace

TEST_F(TimelineTest, ReportsItsDurationAndPlaysWhenItsObjectIsActivated) {
    EXPECT_DOUBLE_EQ(timeline->duration(), 3.0) << "where the last track ends";
    EXPECT_EQ(timeline->state(), TimelineState::Stopped);

    cut->setActive(true);
    EXPECT_EQ(timeline->state(), TimelineState::Playing);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.0);

    seconds(1.5f);
    EXPECT_NEAR(timeline->time(), 1.5, 1e-3);

    // A duration set by hand replaces the one derived from the tracks, even during playback.
    timeline->setDuration(6.5);
    EXPECT_DOUBLE_EQ(timeline->duration(), 6.5);
}

TEST_F(TimelineTest, ActivationTrackShowsItsObjectWithinItsIntervalOnly) {
    cut->setActive(true);
    // The times checked stay 0.1 s, or six frames, away from the edges at 1 s and 2 s, so rounding
    // in the frame times cannot change the answer.
    seconds(0.9f);
    EXPECT_FALSE(girl->activeSelf());
    seconds(0.2f);  // 1.1 s
    EXPECT_TRUE(girl->activeSelf());
    seconds(0.8f);  // 1.9 s
    EXPECT_TRUE(girl->activeSelf());
    seconds(0.2f);  // 2.1 s
    EXPECT_FALSE(girl->activeSelf());
}

TEST_F(TimelineTest, CameraFollowsItsKeysAndTheEndStopsPlayback) {
    cut->setActive(true);
    // Halfway between the keys at 0 and 3 s: x from 0 to 4 gives 2, and the turn from 0 to 90
    // degrees gives 45. One frame moves x by about 0.022, so the tolerance allows less than a
    // frame of drift.
    seconds(1.5f);
    EXPECT_NEAR(cam->transform().localPosition().x, 2.0f, 0.02f);
    EXPECT_NEAR(cam->transform().localEulerAngles().y, 45.0f, 0.5f);

    seconds(1.6f);
    EXPECT_EQ(timeline->state(), TimelineState::Stopped) << "wrap None stops at the end";
    EXPECT_NEAR(cam->transform().localPosition().x, 4.0f, 1e-4) << "the last pose stays";
}

TEST_F(TimelineTest, RunsOnScaledTime) {
    // Sixty frames of 1/60 s at half speed move the timeline 0.5 s.
    e.time().timeScale = 0.5f;
    cut->setActive(true);
    seconds(1.0f);
    EXPECT_NEAR(timeline->time(), 0.5, 1e-3);
}

TEST_F(TimelineTest, DeactivatingStopsAndRevertsWhatTheTracksChanged) {
    cut->setActive(true);
    seconds(1.5f);
    // The girl has to be visible at this point, or finding her hidden after the deactivation would
    // prove nothing.
    ASSERT_TRUE(girl->activeSelf());
    cut->setActive(false);
    EXPECT_EQ(timeline->state(), TimelineState::Stopped);
    EXPECT_FALSE(girl->activeSelf()) << "back as it was before playback";

    // Played again from the start.
    cut->setActive(true);
    EXPECT_DOUBLE_EQ(timeline->time(), 0.0);
    EXPECT_EQ(timeline->state(), TimelineState::Playing);
}

TEST_F(TimelineTest, HoldKeepsTheLastFramePlaying) {
    timeline->wrapMode = TimelineWrap::Hold;
    // The shortened end falls inside the girl's interval of 1 to 2 s. After 3 s of frames the time
    // is held at exactly 1.5, not carried on or wrapped round.
    timeline->setDuration(1.5);
    cut->setActive(true);
    seconds(3.0f);
    EXPECT_EQ(timeline->state(), TimelineState::Playing);
    EXPECT_DOUBLE_EQ(timeline->time(), 1.5);
    EXPECT_TRUE(girl->activeSelf()) << "held inside the girl's interval";
}
