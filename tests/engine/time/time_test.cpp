/*
 * Steps an Engine by fixed amounts of time and checks what hangs on its clocks: calls deferred by
 * name, coroutine routines, and tweens with their easing. The fixture loads one scene with a
 * "doors" object and a child, and keeps a pointer to the Doors component, whose counters show
 * which bound calls arrived. Tests turn seconds into frame counts, 60 to the second unless they
 * pass another step, and some change timeScale to separate scaled from real time. The engine
 * belongs to the fixture, so time scale and pending work end with each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

using namespace eng;

namespace {

class Doors : public Component {
    ENG_COMPONENT(Doors)
public:
    int closed = 0, ticks = 0;
    double closedAt = -1;
    void CloseDoors() {
        ++closed;
        // Stamped in unscaled time, so a test that slows the game can still tell how many real
        // seconds passed.
        closedAt = engine().time().unscaledTime;
    }
    void SetDestination() { ++ticks; }
    void bindOperations() override {
        bind("CloseDoors", &Doors::CloseDoors);
        bind("SetDestination", &Doors::SetDestination);
    }
};

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        e.scenes().registerScene("A", [this](SceneRecipe& r) {
            r.step("o", [this](Scene& s) {
                GameObject& go = s.create("doors");
                // Set while loadSceneNow runs the step, and valid only until a test destroys the
                // object and runs the frame that removes it.
                doors = &go.addComponent<Doors>();
                s.create("child", &go);
            });
        });
        e.scenes().loadSceneNow("A");
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) e.runFrame(dt);
    }
    Engine e;
    Doors* doors = nullptr;
};

}  // namespace

TEST_F(TimeTest, PausedTimeScaleStretchesADeferredCallTenThousandFold) {
    // A delay of 3 scaled seconds at this scale takes 3 / 0.0001 = 30,000 real seconds. The test
    // looks at 29,990 and again at 30,010.
    e.time().timeScale = 0.0001f;
    doors->invoke("CloseDoors", 3.0f);
    // 29,990 real seconds in one-second frames: not yet.
    frames(29990, 1.0f);
    EXPECT_EQ(doors->closed, 0);
    frames(20, 1.0f);
    EXPECT_EQ(doors->closed, 1);
    // The tolerance leaves room for the one-second steps and for rounding in the long sum of tiny
    // scaled steps.
    EXPECT_NEAR(doors->closedAt, 30000.0, 2.0);
}

TEST_F(TimeTest, DeferredAndRepeatingCallsCancelByName) {
    doors->invoke("CloseDoors", 1.0f);
    // The first number is the delay before the first call, the second the interval between the
    // later ones.
    doors->invokeRepeating("SetDestination", 0.3f, 1.0f);
    EXPECT_TRUE(doors->isInvoking("CloseDoors"));
    doors->cancelInvoke("CloseDoors");
    EXPECT_FALSE(doors->isInvoking("CloseDoors"));
    frames(60 * 3 + 30);  // 3.5 s: repeats at 0.3, 1.3, 2.3, 3.3
    EXPECT_EQ(doors->closed, 0);
    EXPECT_EQ(doors->ticks, 4);
    doors->cancelInvoke("SetDestination");
    // Two more seconds take the clock from 3.5 to 5.5, where calls at 4.3 and 5.3 would have shown
    // up.
    frames(120);
    EXPECT_EQ(doors->ticks, 4);
}

namespace {
// Counts into a number that outlives it, so calls after its destruction would still show.
class Ticker : public Component {
    ENG_COMPONENT(Ticker)
public:
    int* ticks = nullptr;
    void Tick() { ++*ticks; }
    void bindOperations() override { bind("Tick", &Ticker::Tick); }
};
}  // namespace

TEST_F(TimeTest, DeferredCallsDieWithTheirComponent) {
    int ticks = 0;
    Ticker& ticker = doors->gameObject().addComponent<Ticker>();
    ticker.ticks = &ticks;
    ticker.invokeRepeating("Tick", 0.0f, 0.1f);
    // A one-off call under the same name is still pending when the object is destroyed, so both
    // kinds of deferred call are covered.
    ticker.invoke("Tick", 2.0f);
    frames(30);  // half a second
    ASSERT_GE(ticks, 4) << "the repeating call runs while its component lives";
    const int atDestroy = ticks;
    destroy(&doors->gameObject());
    // Three seconds on top of the first half second go well past the one-off's time of 2 s.
    frames(180);  // past the one-off call's time too
    EXPECT_EQ(ticks, atDestroy) << "nothing runs after the destroy";
    // The entries must be removed, not merely skipped, when their component dies.
    EXPECT_EQ(e.scheduler().pendingCount(), 0u);
}

namespace {
// The coroutine keeps the reference across its suspensions, so the vector must live until the
// routine has finished.
Routine Steps(std::vector<std::string>& out) {
    out.push_back("begin");
    co_await wait(1.0f);
    out.push_back("after 1 s");
    co_await nextFrame();
    out.push_back("next frame");
    co_await waitRealtime(1.0f);
    out.push_back("after 1 real s");
}
Routine Parent(std::vector<std::string>& out) {
    out.push_back("parent");
    // Awaiting another routine runs it at once up to its first wait, and the parent goes on only
    // after it has ended.
    co_await Steps(out);
    out.push_back("parent resumed");
}
// Has no end of its own, so it stops only when the engine drops it. That makes it fit to show
// which events do so.
Routine Forever(int& count) {
    for (;;) {
        ++count;
        co_await nextFrame();
    }
}
}  // namespace

TEST_F(TimeTest, RoutinesWaitOnTheirOwnClocks) {
    std::vector<std::string> out;
    e.time().timeScale = 0.5f;
    doors->startRoutine(Parent(out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent", "begin"})) << "the first step runs at once";
    auto framesUntilSize = [&](size_t n) {
        int count = 0;
        // The cap makes a stuck routine show up as a wrong frame count instead of hanging the
        // test.
        while (out.size() < n && count < 1000) {
            frames(1);
            ++count;
        }
        return count;
    };
    // One scaled second at half speed is two real seconds: 120 frames.
    EXPECT_NEAR(framesUntilSize(3), 120, 1);
    EXPECT_EQ(out.back(), "after 1 s");
    EXPECT_EQ(framesUntilSize(4), 1);
    EXPECT_EQ(out.back(), "next frame");
    // One real second is 60 frames whatever the time scale.
    EXPECT_NEAR(framesUntilSize(5), 60, 1);
    EXPECT_EQ(out[4], "after 1 real s");
    // No count is checked here, as the parent may already have resumed in the same frame, in which
    // case no frame is run at all.
    framesUntilSize(6);
    EXPECT_EQ(out.back(), "parent resumed");
}

TEST_F(TimeTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    int count = 0;
    doors->startRoutine(Forever(count));
    frames(3);
    int before = count;
    doors->gameObject().setActive(false);
    frames(5);
    EXPECT_EQ(count, before);
    EXPECT_EQ(e.routines().runningCount(), 0u);
    doors->gameObject().setActive(true);
    // A new routine is needed because the deactivation dropped the first one, as the count of zero
    // shows.
    doors->startRoutine(Forever(count));
    destroy(&doors->gameObject());
    frames(3);
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST_F(TimeTest, ARoutineCanDeactivateItsOwnObject) {
    struct SelfStopper : Component {
        int after = 0;
        Routine run() {
            co_await nextFrame();
            // The routine is on the call stack at this moment, so it cannot be torn down yet. It
            // is dropped at its next co_await, so the second increment is not reached and after
            // stays 1.
            gameObject().setActive(false);
            ++after;  // still runs to its next suspension
            co_await nextFrame();
            ++after;
        }
    };
    auto& s = e.find("doors")->addComponent<SelfStopper>();
    s.startRoutine(s.run());
    frames(5);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST_F(TimeTest, RotationTweenGoesTheShortestWayThroughZero) {
    Transform& t = doors->transform();
    t.setLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees up through 360, the long way 340 degrees down.
    // Half way is 350 + 10 = 360, which reads as 0.
    tweenLocalRotate(t, {0, 10, 0}, 1.0f).setEase(Ease::Linear);
    std::vector<float> yaws;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        yaws.push_back(t.localEulerAngles().y);
    }
    // The short way stays between 350 and 360 or between 0 and 10, so a yaw in the wide gap
    // between proves the wrong direction.
    for (float y : yaws) EXPECT_TRUE(y >= 349.9f || y <= 10.1f) << "went the long way: " << y;
    EXPECT_NEAR(yaws[29], 0.0f, 0.5f + 0.0f) << "half way is 0 degrees";
    EXPECT_NEAR(t.localEulerAngles().y, 10.0f, 0.01f);
}

TEST_F(TimeTest, ShakeEndsWhereItBegan) {
    Transform& t = doors->transform();
    t.setLocalEulerAngles({10, 20, 0});
    glm::quat start = t.localRotation();
    bool done = false;
    shakeRotation(t, 0.5f, glm::vec3(30.0f), 10, 90.0f, true).onComplete([&] { done = true; });
    frames(10);
    // The dot product of two unit quaternions is 1 or -1 for the same rotation, since q and -q
    // turn alike. Hence the absolute value.
    EXPECT_GT(1.0f - std::abs(glm::dot(start, t.localRotation())), 1e-5f) << "it moved";
    // With the ten frames above this makes 40, more than the 30 that the half-second shake needs.
    frames(30);
    EXPECT_TRUE(done);
    EXPECT_NEAR(std::abs(glm::dot(start, t.localRotation())), 1.0f, 1e-5f);
}

TEST_F(TimeTest, TweensEaseLoopAndDieWithTheirTarget) {
    Transform& t = e.find("child")->transform();
    int completions = 0;
    tweenScale(t, glm::vec3(2.0f), 0.5f).setLoops(2, LoopType::Yoyo).onComplete([&] { ++completions; });
    // A quarter second is half of the first pass. Out-quad gives 1 - 0.5 * 0.5 = 0.75 there, so
    // the scale is about 1.75.
    frames(15);
    EXPECT_GT(t.localScale().x, 1.5f) << "out-quad is past the midpoint at half time";
    frames(30);
    EXPECT_GT(t.localScale().x, 1.0f);
    EXPECT_LT(t.localScale().x, 2.0f) << "on its way back";
    EXPECT_EQ(completions, 0);
    // The total is now 61 frames, one more than the two passes of 30, so rounding in the summed
    // steps cannot leave the tween just short of its end.
    frames(16);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f) << "two yoyo passes end at the start";
    EXPECT_EQ(completions, 1);

    tweenLocalMoveAxis(t, 1, 5.0f, 1.0f).setLoops(-1, LoopType::Yoyo);
    frames(10);
    destroy(e.find("child"));
    // Only 12 of the 60 frames of its first pass have run, so the count can be zero only because
    // the target is gone.
    frames(2);
    EXPECT_EQ(e.tweens().activeCount(), 0u);
}

TEST(Ease, EndpointsAndShapes) {
    for (Ease ease : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                      Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}) {
        EXPECT_NEAR(applyEase(ease, 0.0f), 0.0f, 1e-6);
        EXPECT_NEAR(applyEase(ease, 1.0f), 1.0f, 1e-6);
    }
    // At the middle the quadratic curves give 0.25 for the in form, 0.75 for the out form and 0.5
    // for the joined one, which tells them apart where the endpoints cannot.
    EXPECT_LT(applyEase(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(applyEase(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_NEAR(applyEase(Ease::InOutQuad, 0.5f), 0.5f, 1e-6);
}
