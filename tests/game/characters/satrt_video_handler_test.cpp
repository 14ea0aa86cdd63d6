// The story intro on a bare stage: plain objects for its figures, three cameras, two door leaves
// and a probe standing in for the level set-up that counts how often it is woken.
#include "game/level/satrt_video_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"
#include "engine/render/camera.h"
#include "game/characters/character_animators.h"
#include "tests/game/characters/characters_fixture.h"

namespace {

// Counts how often its object is woken (the level set-up's start runs on the first).
class SetUpProbe : public eng::Component {
    ENG_COMPONENT(SetUpProbe)
public:
    int enables = 0;
    int starts = 0;
    // Stays negative until start() runs, so a set-up that never started cannot pass for one that
    // started at time zero.
    double startedAt = -1.0;
    void onEnable() override { ++enables; }
    void start() override {
        ++starts;
        startedAt = eng::time().time;
    }
};

// Everything the story shows apart from cameras, doors and the skip button. activeFigures()
// reports in this order, which is why the schedule test sorts both lists before comparing.
const char* const kFigures[] = {"IdleGirl",       "WalkingGirl",     "CaughtGirl",    "WorkingSausage",
                                "WalkingSausage", "SausageCatching", "MagicParticle", "HotDog"};
const char* const kCameras[] = {"firstIdleCam", "SecondWalkingCam", "ThirdCatchingCam"};

// Builds the stage with its figures, cameras, skip button and level set-up switched off, so
// whatever is found active later was switched on by the handler under test.
struct IntroWorld : CharacterWorld {
    IntroWorld() {
        scene("Intro", [](eng::Scene& s) {
            auto& h = s.create("SatrtVideoHandler").addComponent<SatrtVideoHandler>();
            auto figure = [&](const char* name) {
                auto& go = s.create(name);
                go.setActive(false);
                return eng::Ref<eng::GameObject>(go);
            };
            h.IdleGirl = figure("IdleGirl");
            h.WalkingGirl = figure("WalkingGirl");
            h.CaughtGirl = figure("CaughtGirl");
            h.WorkingSausage = figure("WorkingSausage");
            h.WalkingSausage = figure("WalkingSausage");
            // One loop takes 3 s and moves the figure 3 m along -Z, as long as the walking stage
            // from 8 s to 11 s.
            eng::AnimationClip walk("Walk", eng::WrapMode::Loop);
            walk.positionKey("", 0.0f, {0, 0, 0}).positionKey("", 3.0f, {0, 0, -3});
            h.WalkingSausage->addComponent<eng::LegacyAnimation>().addClip(walk);
            // Starts disabled, so the enabled() check in the schedule test holds only if something
            // in the intro turned the component on.
            h.WalkingSausage->getComponent<eng::LegacyAnimation>()->setEnabled(false);
            h.SausageCatching = figure("SausageCatching");
            h.anim = &h.SausageCatching->addComponent<eng::Animator>(characters::monsterAnimator());
            h.MagicParticle = figure("MagicParticle");
            h.HotDog = figure("HotDog");
            h.GamePlayHandler1 = figure("GamePlayHandler1");
            // The probe sits on an inactive object, so its counters stay at zero until the handler
            // activates it.
            h.GamePlayHandler1->addComponent<SetUpProbe>();
            h.SkipButton = figure("SkipBtn");
            h.firstIdleCam = &figure("firstIdleCam")->addComponent<eng::Camera>();
            h.SecondWalkingCam = &figure("SecondWalkingCam")->addComponent<eng::Camera>();
            h.ThirdCatchingCam = &figure("ThirdCatchingCam")->addComponent<eng::Camera>();
            h.LeftDoor = &s.create("LeftDoor");
            h.RightDoor = &s.create("RightDoor");
            // The leaves are created unrotated, which is the closed pose. The open angles differ
            // in size and the right one also tilts about Z, so closing has to bring back the whole
            // rotation and not just one axis.
            h.LeftDoorOpenPositions = {0.0f, -100.0f, 0.0f};
            h.RightDoorOpenPositions = {0.0f, 110.0f, 5.0f};
        });
        load("Intro");
        // The lookups must include inactive objects, since the probe's object is switched off at
        // this point.
        handler = engine.findIncludingInactive("SatrtVideoHandler")->getComponent<SatrtVideoHandler>();
        probe = engine.findIncludingInactive("GamePlayHandler1")->getComponent<SetUpProbe>();
    }
    // Reads the object's own flag. The name must exist on the stage, because the result of the
    // lookup is used unchecked.
    bool active(const char* name) { return engine.findIncludingInactive(name)->activeSelf(); }
    std::vector<std::string> activeFigures() {
        std::vector<std::string> out;
        for (const char* f : kFigures)
            if (active(f)) out.push_back(f);
        return out;
    }
    int activeCameras() {
        int n = 0;
        for (const char* c : kCameras) n += active(c);
        return n;
    }
    // Angle in degrees between the leaf and its closed, unrotated pose, whatever the axis. A turn
    // of 110 about Y has w = cos(55) = 0.574, and 2 * acos(0.574) gives 110 back. The absolute
    // value is needed because q and -q are the same rotation, and the cap at 1 keeps a rounding
    // error from making acos return NaN.
    float doorAngle(const char* door) {
        const glm::quat q = engine.findIncludingInactive(door)->transform().localRotation();
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(q.w))));
    }
    // Runs frames up to `t` seconds of game time since the scene loaded.
    void until(double t) {
        while (engine.time().time + 1e-6 < t + loadedAt) frames(1);
    }
    // The end state both a natural end and a skip must leave.
    void expectEnded() {
        EXPECT_TRUE(handler->ended());
        // front() is evaluated only when the check fails, so it is not called on an empty list.
        EXPECT_TRUE(activeFigures().empty()) << activeFigures().front();
        EXPECT_EQ(activeCameras(), 0);
        EXPECT_FALSE(active("SkipBtn"));
        EXPECT_TRUE(active("GamePlayHandler1"));
        EXPECT_EQ(probe->enables, 1);
    }

    SatrtVideoHandler* handler = nullptr;
    SetUpProbe* probe = nullptr;
    // Added to the target time in until(); at 0, until(15.05) stops at the first frame whose
    // engine time reaches 15.05.
    double loadedAt = 0.0;
};

using Names = std::vector<std::string>;

}  // namespace

TEST(SatrtVideoHandler, StagesFollowTheScheduleWithOneCameraAtATime) {
    IntroWorld w;
    struct Stage {
        double at;
        Names figures;
        const char* camera;
    };
    // The times lie 0.1 s either side of the switches at 8, 11 and 13 s, with the last one 0.1 s
    // before the end at 15 s. A switch that is early or late by more than that fails a row.
    const Stage stages[] = {
        {0.1, {"IdleGirl", "WorkingSausage"}, "firstIdleCam"},
        {7.9, {"IdleGirl", "WorkingSausage"}, "firstIdleCam"},
        {8.1, {"WalkingGirl", "WalkingSausage"}, "SecondWalkingCam"},
        {10.9, {"WalkingGirl", "WalkingSausage"}, "SecondWalkingCam"},
        {11.1, {"CaughtGirl", "SausageCatching"}, "ThirdCatchingCam"},
        {12.9, {"CaughtGirl", "SausageCatching"}, "ThirdCatchingCam"},
        {13.1, {"SausageCatching", "MagicParticle", "HotDog"}, "ThirdCatchingCam"},
        {14.9, {"SausageCatching", "MagicParticle", "HotDog"}, "ThirdCatchingCam"},
    };
    // Gives the handler a frame to set up its first stage, because the loop below demands an
    // active camera from its first pass.
    w.frames(1);
    for (const Stage& st : stages) {
        // Every frame up to this stage has exactly one intro camera and no level set-up.
        while (w.engine.time().time + 1e-6 < st.at) {
            ASSERT_EQ(w.activeCameras(), 1) << "at " << w.engine.time().time;
            ASSERT_FALSE(w.active("GamePlayHandler1")) << "at " << w.engine.time().time;
            ASSERT_TRUE(w.active("SkipBtn")) << "at " << w.engine.time().time;
            w.frames(1);
        }
        Names expected = st.figures;
        Names got = w.activeFigures();
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << "at " << st.at;
        EXPECT_TRUE(w.active(st.camera)) << "at " << st.at;
    }
    // At 14.9 s the walking figure is switched off again, so the lookup must include inactive
    // objects; its looping clip still has to count as playing.
    auto* clip = w.engine.findIncludingInactive("WalkingSausage")->getComponent<eng::LegacyAnimation>();
    EXPECT_TRUE(clip->enabled() && clip->isPlaying());
    // Exactly these two sounds, in this order, have been played by 14.9 s.
    EXPECT_EQ(w.effects(), Names({"EvilLaugh", "MagicSound"}));

    w.until(15.05);
    w.expectEnded();
    // One and a half frames at 60 Hz is 0.025 s, room for the start to land on a frame boundary.
    EXPECT_NEAR(w.probe->startedAt, 15.0, 1.5 / 60.0) << "the level set-up starts at 15 s, not before";
    EXPECT_GT(w.doorAngle("LeftDoor"), 1.0f) << "the doors are still closing";
    // Half a second on, both leaves must be shut. The check above at 15.05 s saw the left one
    // still turning, so closing is a movement and not a jump.
    w.until(15.55);
    EXPECT_NEAR(w.doorAngle("LeftDoor"), 0.0f, 0.01f);
    EXPECT_NEAR(w.doorAngle("RightDoor"), 0.0f, 0.01f);
    w.until(20.0);
    EXPECT_EQ(w.probe->enables, 1);
}

TEST(SatrtVideoHandler, SkipAtAnyStageEndsItAsTheNaturalEndDoes) {
    // One time from each stage: idle (to 8 s), walking (to 11 s), catching (to 13 s) and magic (to
    // 15 s).
    for (double skipAt : {0.5, 9.0, 12.0, 14.0}) {
        SCOPED_TRACE(skipAt);
        IntroWorld w;
        w.until(skipAt);
        // How many sounds have played depends on the stage reached, so the later check compares
        // with this count and not with a fixed number.
        const size_t effectsBefore = w.effects().size();
        w.handler->Skip();
        w.frames(1);
        w.expectEnded();
        w.until(skipAt + 0.55);
        EXPECT_NEAR(w.doorAngle("LeftDoor"), 0.0f, 0.01f) << "closed even when skipped while opening";
        EXPECT_NEAR(w.doorAngle("RightDoor"), 0.0f, 0.01f);
        w.until(17.0);  // past the natural end: nothing more happens
        w.expectEnded();
        EXPECT_EQ(w.effects().size(), effectsBefore) << "no sound after a skip";
        // Both ways of ending are called again on an intro that is already over; neither may wake
        // the set-up a second time.
        w.handler->Skip();
        w.handler->EndCutCam();
        w.frames(1);
        EXPECT_EQ(w.probe->enables, 1) << "the level set-up is woken once";
    }
}

TEST(SatrtVideoHandler, PausingStretchesTheIntro) {
    IntroWorld w;
    w.engine.time().timeScale = 0.0001f;
    // 20 real seconds at this scale are 0.002 s of game time, so the first stage must still be
    // showing although the whole intro would have fitted in.
    w.seconds(20.0);  // real seconds
    EXPECT_TRUE(w.active("IdleGirl"));
    EXPECT_FALSE(w.active("GamePlayHandler1"));
    w.engine.time().timeScale = 1.0f;
    // Game time is now about 8.102 s, just past the switch at 8 s: the schedule resumes where it
    // was instead of catching up on the real time spent paused.
    w.seconds(8.1);
    EXPECT_TRUE(w.active("WalkingGirl"));
}
