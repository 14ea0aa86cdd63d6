// Timeline signals (a call at a moment of a cutscene) and the notice that a timeline has reached
// its end, on a bare cutscene object driven frame by frame at 60 Hz.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/timeline.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"

using namespace eng;

namespace {

// One frame of play. Every duration below becomes a whole number of these steps.
constexpr float kStep = 1.0f / 60.0f;

// Something a signal calls by name: counts its calls and keeps the last argument.
class Bell : public Component {
    ENG_COMPONENT(Bell)
public:
    int rings = 0;
    int lastValue = -1;
    void Ring(int v) {
        ++rings;
        lastValue = v;
    }

protected:
    // Makes Ring reachable under the name "Ring", which must match the one SetUp gives
    // addOperation for the call at 2 s.
    void bindOperations() override { bind("Ring", &Bell::Ring); }
};

class SignalTest : public ::testing::Test {
protected:
    // The cutscene is created inactive and its signals are added after the load, so playback
    // cannot begin before a test activates the object with all tracks in place.
    void SetUp() override {
        Log::setEchoToStderr(false);
        e.scenes().registerScene("Cut", [](SceneRecipe& r) {
            r.step("objects", [](Scene& s) {
                GameObject& cut = s.create("Cutscene");
                cut.addComponent<Timeline>().setDuration(3.0);
                cut.setActive(false);
                s.create("Bell").addComponent<Bell>();
            });
        });
        e.scenes().loadSceneNow("Cut");
        cut = e.findIncludingInactive("Cutscene");
        timeline = cut->getComponent<Timeline>();
        bell = e.findIncludingInactive("Bell")->getComponent<Bell>();
        SignalTrack& track = timeline->addSignalTrack();
        // Added out of time order on purpose, so that firing in time order has to come from the
        // track. Each label is ten times the moment: 2.5 gives "25", 1.0 gives "10".
        for (double at : {2.5, 0.0, 1.0})
            track.addSignal(at, [this, at] { fired.push_back(std::to_string(static_cast<int>(at * 10))); });
        track.addSignal(1.0, [this] { fired.push_back("10b"); });
        track.addOperation(2.0, *bell, "Ring", OpArg::of(7));
        // Besides counting, the notice keeps the state seen from inside the call, which may differ
        // from the state once the frame is over.
        timeline->setOnFinished([this] {
            ++finished;
            finishedWhile = timeline->state();
        });
    }
    void seconds(float s) {
        // Rounded rather than truncated, so that a quotient just under a whole number does not
        // lose a frame: 0.9 s is 54 frames.
        for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i) e.runFrame(kStep);
    }

    Engine e;
    // These point at objects of the scene held by e, so they are good only while those objects
    // exist.
    GameObject* cut = nullptr;
    Timeline* timeline = nullptr;
    Bell* bell = nullptr;
    std::vector<std::string> fired;
    int finished = 0;
    TimelineState finishedWhile = TimelineState::Playing;
};

using Names = std::vector<std::string>;

}  // namespace

// The stretches add up to 0.9 s, 1.1 s, then after the pause 2.1 s and 3.1 s, each a little beyond
// a signal or the end.
TEST_F(SignalTest, EachSignalFiresOnceInTimeOrderAsPlaybackPassesIt) {
    EXPECT_DOUBLE_EQ(timeline->duration(), 3.0);
    cut->setActive(true);
    EXPECT_EQ(fired, Names({"0"})) << "a signal at 0 fires as playback starts";
    seconds(0.9f);
    EXPECT_EQ(fired, Names({"0"}));
    seconds(0.2f);
    EXPECT_EQ(fired, Names({"0", "10", "10b"})) << "two at one moment, in the order added";
    timeline->pause();
    // Playback stands at 1.1 s, so 2 s on a running clock would have passed the bell at 2 s.
    seconds(2.0f);
    EXPECT_EQ(bell->rings, 0) << "paused: nothing passes";
    timeline->resume();
    seconds(1.0f);
    EXPECT_EQ(bell->rings, 1);
    EXPECT_EQ(bell->lastValue, 7) << "called with its argument";
    seconds(1.0f);
    EXPECT_EQ(fired, Names({"0", "10", "10b", "25"}));
    EXPECT_EQ(timeline->state(), TimelineState::Stopped);
    seconds(2.0f);
    EXPECT_EQ(fired.size(), 4u) << "nothing after the end";
    EXPECT_EQ(bell->rings, 1);

    // Played again: all of it again.
    cut->setActive(false);
    // Activating again starts from 0 with the same signals: four more names make 8, and the bell
    // rings a second time.
    cut->setActive(true);
    seconds(3.1f);
    EXPECT_EQ(fired.size(), 8u);
    EXPECT_EQ(bell->rings, 2);
}

TEST_F(SignalTest, AJumpFiresNothingItSkipsAndAGoneTargetIsLeftOut) {
    cut->setActive(true);
    // The jump from 0 to 2.2 s skips the signals at 1 s and the bell at 2 s. The next 0.4 s of
    // normal play reaches 2.6 s and passes only the one at 2.5 s.
    timeline->setTime(2.2);
    EXPECT_EQ(fired, Names({"0"}));
    EXPECT_EQ(bell->rings, 0) << "jumped over";
    seconds(0.4f);
    EXPECT_EQ(fired, Names({"0", "25"}));

    timeline->stop();
    EXPECT_EQ(finished, 0) << "stopped early: no notice";
    // From here on only the fired names are checked, because the bell no longer exists to be read.
    destroy(&bell->gameObject());
    e.runFrame(kStep);
    timeline->play();
    seconds(3.1f);
    // Two names from the first run, "0" and "25", and all four from the replay.
    EXPECT_EQ(fired.size(), 6u) << "the other signals still fire";
}

TEST_F(SignalTest, TheEndIsNoticedOnceOrEveryLapAsTheWrapModeSays) {
    struct Case {
        TimelineWrap wrap;
        int notices;        // after 7 s of play
        int lapsOfSignals;  // times each signal fired
        TimelineState state;
    };
    const Case cases[] = {
        {TimelineWrap::None, 1, 1, TimelineState::Stopped},
        {TimelineWrap::Hold, 1, 1, TimelineState::Playing},
        {TimelineWrap::Loop, 2, 3, TimelineState::Playing},  // laps end at 3 and 6; 7 s is into the third
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        // Deactivating ends the previous case's playback before the counters are reset and the
        // wrap mode changes, so each case starts at 0 with nothing carried over.
        cut->setActive(false);
        fired.clear();
        bell->rings = 0;
        finished = 0;
        timeline->wrapMode = c.wrap;
        cut->setActive(true);
        seconds(2.95f);
        EXPECT_EQ(finished, 0) << "not before the end";
        // Together with the 2.95 s before, this makes 420 frames, or 7 s.
        seconds(4.05f);
        EXPECT_EQ(finished, c.notices);
        EXPECT_EQ(timeline->state(), c.state);
        const int zeros = static_cast<int>(std::count(fired.begin(), fired.end(), "0"));
        EXPECT_EQ(zeros, c.lapsOfSignals);
        // In the loop, time 0 is passed at 0, 3 and 6 s, but the bell is rung only at 2 and 5 s;
        // its third ring would come at 8 s.
        EXPECT_EQ(bell->rings, c.lapsOfSignals - (c.wrap == TimelineWrap::Loop ? 1 : 0))
            << "the third lap has not reached 2 s";
    }
    // Each notice overwrites this value, so what is checked here comes from the last case, the
    // loop.
    EXPECT_EQ(finishedWhile, TimelineState::Playing) << "a loop is told mid-play";
}

TEST_F(SignalTest, ANoticeMayStartThePlaybackAgain) {
    // Replaces the notice from SetUp. Only the first call plays again; without that condition
    // every end would start another run.
    timeline->setOnFinished([this] {
        ++finished;
        if (finished == 1) timeline->play();
    });
    cut->setActive(true);
    // Just past the end at 3 s, so the replay is only a few frames in and its time is well below
    // 0.2 s.
    seconds(3.05f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(timeline->state(), TimelineState::Playing);
    EXPECT_LT(timeline->time(), 0.2);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "0"), 2) << "the replay starts from its first signal";
    seconds(3.1f);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(timeline->state(), TimelineState::Stopped);
}
