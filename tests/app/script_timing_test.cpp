// The script runner's waits: `wait` counts frame time at any frame rate, and `until scene` hands
// back only once the new scene's first frame has run.
#include <gtest/gtest.h>

#include <string>

#include "app/script.h"
#include "engine/scene/engine.h"
#include "tests/support/scene_driver.h"

namespace {

// The program's side of the built-in commands, over the test driver's frames.
class DriverScriptHost : public app::ScriptHost {
public:
    explicit DriverScriptHost(testsupport::SceneDriver& d) : d_(d) {}
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds) override {
        return d_.runUntil(done, timeoutSeconds);
    }
    void runFrames(int count) override { d_.runFrames(count); }
    float frameSeconds() const override { return d_.frameSeconds(); }
    bool headless() const override { return true; }
    bool writeDump(const std::string&, std::string& error) override {
        error = "no dumps here";
        return false;
    }
    void goToBackground() override {}
    void returnToForeground() override {}
    bool quitting() const override { return d_.engine().quitRequested(); }

private:
    testsupport::SceneDriver& d_;
};

// Records whether its scene's components have started.
class StartFlag : public eng::Component {
    ENG_COMPONENT(StartFlag)
public:
    // Static because the scene recipe creates the component and the test keeps no pointer to it.
    // The value outlives a test, so the fixture's constructor clears it.
    static inline bool started = false;
    void start() override { started = true; }
};

// Asks for scene B in its first update.
class GoToB : public eng::Component {
    ENG_COMPONENT(GoToB)
public:
    void update() override {
        // Asks once only; without the flag, each further update of scene A would request B again.
        if (!asked) eng::engine().scenes().loadScene("B");
        asked = true;
    }
    bool asked = false;
};

// The members are built in declaration order before the constructor's body runs: drive refers to
// engine, and host refers to drive. Reordering them would bind a reference to an object not yet
// built.
class ScriptTiming : public ::testing::Test {
protected:
    ScriptTiming() {
        app::registerBuiltinCommands(engine.automation(), host);
        // Only the recipes are registered here. Scene A loads when a test asks for it, and the
        // waiting test runs with no scene loaded by the fixture.
        engine.scenes().registerScene("A", [](eng::SceneRecipe& r) {
            r.step("a", [](eng::Scene& s) { s.create("Goer").addComponent<GoToB>(); });
        });
        engine.scenes().registerScene("B", [](eng::SceneRecipe& r) {
            r.step("b", [](eng::Scene& s) { s.create("Flag").addComponent<StartFlag>(); });
        });
        StartFlag::started = false;
    }
    app::ScriptOutcome run(const std::string& text) {
        return app::runScript(app::parseScript(text), engine.automation(), host);
    }
    eng::Engine engine;
    testsupport::SceneDriver drive{engine};
    DriverScriptHost host{drive};
};

TEST_F(ScriptTiming, WaitCountsFrameTimeWhateverTheFrameRate) {
    struct Case {
        float step;
        double seconds;
    };
    // The last case does not divide evenly: at 25 frames a second, 12 frames make 0.48 s, so the
    // wait needs a 13th and ends at 0.52 s, between the limits of 0.5 and 0.54.
    for (const Case c : {Case{1.0f / 60.0f, 3.0}, Case{1.0f / 110.0f, 3.0}, Case{1.0f / 25.0f, 0.5}}) {
        const double before = engine.time().unscaledTime;
        drive.setStep(c.step);
        ASSERT_TRUE(run("wait " + std::to_string(c.seconds) + "\n").ok);
        const double waited = engine.time().unscaledTime - before;
        // The small allowance absorbs rounding in the sum of many float steps.
        EXPECT_GE(waited, c.seconds - 1e-6) << "at " << 1.0f / c.step << " frames a second";
        EXPECT_LT(waited, c.seconds + c.step) << "at " << 1.0f / c.step << " frames a second";
    }
    const long long frames = engine.time().frameCount;
    drive.setStep(1.0f / 60.0f);
    // 3 s at 60 frames a second is 180 frames, so the exact count below also proves that "wait 0"
    // runs none; a single extra frame would give 181.
    ASSERT_TRUE(run("wait 3\nwait 0\n").ok);
    EXPECT_EQ(engine.time().frameCount - frames, 180) << "a fixed step runs SECONDS x HZ frames";
}

TEST_F(ScriptTiming, UntilSceneReturnsAfterTheNewScenesFirstFrame) {
    // A is active at once, but its GoToB component asks for B only in an update, so the change
    // happens during the frames that the script's "until" runs.
    engine.scenes().loadSceneNow("A");
    ASSERT_TRUE(run("until scene B 5\n").ok);
    EXPECT_EQ(engine.scenes().activeSceneName(), "B");
    EXPECT_TRUE(StartFlag::started) << "the scene's components have started";
    EXPECT_EQ(engine.scenes().activeSceneFrames(), 1) << "and no frame more than that has run";

    const long long frames = engine.time().frameCount;
    ASSERT_TRUE(run("until scene B 5\n").ok);
    EXPECT_EQ(engine.time().frameCount, frames) << "a scene already under way is there at once";

    // No scene C is registered or requested, so the wait can end only by its time-out, and the
    // message must name both the awaited scene and the current one.
    const app::ScriptOutcome late = run("until scene C 0.5\n");
    EXPECT_FALSE(late.ok);
    EXPECT_NE(late.error.find("timed out after 0.5 s waiting for scene C (current scene: B)"), std::string::npos)
        << late.error;
}

}  // namespace
