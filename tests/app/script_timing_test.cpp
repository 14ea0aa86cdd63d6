// The script runner: `wait` counts frame time at any frame rate, `until scene` hands back only once
// the new scene's first frame has run, numbers and words are checked, and a stop from outside ends a
// script cleanly whatever command it cuts short.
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
    // The stop is part of the condition, so the driver ends its frames as soon as one arrives. The
    // second check then turns the result to false: a wait cut short must not read as one that got
    // there, even if both came true in the same frame.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds) override {
        return d_.runUntil([&] { return stopRequested() || done(); }, timeoutSeconds) && !stopRequested();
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
    bool quitting() const override { return d_.engine().quitRequested() || stopRequested(); }
    // As a stop signal arriving once the engine has run this many frames.
    bool stopRequested() const override {
        // Negative means no stop. Otherwise it holds from that frame on: with stopAtFrame 50 it is
        // false at frame 49 and true at 50 and after, until the test sets another value.
        return stopAtFrame >= 0 && static_cast<long long>(d_.engine().time().frameCount) >= stopAtFrame;
    }
    long long stopAtFrame = -1;

private:
    testsupport::SceneDriver& d_;
};

// Records whether its scene's components have started.
class StartFlag : public eng::Component {
    ENG_COMPONENT(StartFlag)
public:
    // Static, so a test can read it without looking up the component in scene B. It outlives the
    // scene and the test, hence the reset in the fixture.
    static inline bool started = false;
    void start() override { started = true; }
};

// Asks for scene B in its first update.
class GoToB : public eng::Component {
    ENG_COMPONENT(GoToB)
public:
    void update() override {
        // One request only, even if another update runs before B replaces this scene.
        if (!asked) eng::engine().scenes().loadScene("B");
        asked = true;
    }
    bool asked = false;
};

class ScriptTiming : public ::testing::Test {
protected:
    ScriptTiming() {
        app::registerBuiltinCommands(engine.automation(), host);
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
    // Order matters: drive refers to engine and host refers to drive, so each is built after what
    // it uses and destroyed before it.
    eng::Engine engine;
    testsupport::SceneDriver drive{engine};
    DriverScriptHost host{drive};
};

TEST_F(ScriptTiming, WaitCountsFrameTimeWhateverTheFrameRate) {
    struct Case {
        float step;
        double seconds;
    };
    // The first two steps fit 3 s in whole frames, 180 and 330. The third does not: at 25 frames a
    // second 12 frames give 0.48 s and 13 give 0.52 s, so the wait must run the 13th and stay
    // below 0.54 s.
    for (const Case c : {Case{1.0f / 60.0f, 3.0}, Case{1.0f / 110.0f, 3.0}, Case{1.0f / 25.0f, 0.5}}) {
        const double before = engine.time().unscaledTime;
        drive.setStep(c.step);
        ASSERT_TRUE(run("wait " + std::to_string(c.seconds) + "\n").ok);
        const double waited = engine.time().unscaledTime - before;
        EXPECT_GE(waited, c.seconds - 1e-6) << "at " << 1.0f / c.step << " frames a second";
        EXPECT_LT(waited, c.seconds + c.step) << "at " << 1.0f / c.step << " frames a second";
    }
    const long long frames = engine.time().frameCount;
    drive.setStep(1.0f / 60.0f);
    // 3 s at 60 frames a second is 180 frames; the wait of 0 must add none, or the count would be
    // 181.
    ASSERT_TRUE(run("wait 3\nwait 0\n").ok);
    EXPECT_EQ(engine.time().frameCount - frames, 180) << "a fixed step runs SECONDS x HZ frames";
}

TEST_F(ScriptTiming, UntilSceneReturnsAfterTheNewScenesFirstFrame) {
    // A's GoToB asks for B in its first update, so the change of scene happens while the script is
    // already waiting.
    engine.scenes().loadSceneNow("A");
    ASSERT_TRUE(run("until scene B 5\n").ok);
    EXPECT_EQ(engine.scenes().activeSceneName(), "B");
    EXPECT_TRUE(StartFlag::started) << "the scene's components have started";
    EXPECT_EQ(engine.scenes().activeSceneFrames(), 1) << "and no frame more than that has run";

    const long long frames = engine.time().frameCount;
    ASSERT_TRUE(run("until scene B 5\n").ok);
    EXPECT_EQ(engine.time().frameCount, frames) << "a scene already under way is there at once";

    // The fixture registers no scene C and nothing in B asks for another, so only the time-out can
    // end this.
    const app::ScriptOutcome late = run("until scene C 0.5\n");
    EXPECT_FALSE(late.ok);
    EXPECT_NE(late.error.find("timed out after 0.5 s waiting for scene C (current scene: B)"), std::string::npos)
        << late.error;
}

TEST_F(ScriptTiming, BadNumbersAndStrayWordsAreNamed) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Each expected text is only the start of the message. 1e308 fits a double and 1e999999 does
    // not, yet both must get the same answer; the last case shows a long word cut to 40 characters
    // and dots.
    const Case cases[] = {
        {"wait -1", "wait: '-1' is negative: give seconds from 0 to 86400 (one day)"},
        {"wait 1e308", "wait: '1e308' is longer than a day"},
        {"wait 1e999999", "wait: '1e999999' is longer than a day"},
        {"wait nan", "wait: 'nan' is not a number of seconds"},
        {"wait 2s", "wait: '2s' is not a number of seconds"},
        {"wait 1 2", "wait: usage: wait SECONDS"},
        {"until scene X 1e308", "until: time-out '1e308' is longer than a day"},
        {"until active X -0.5", "until: time-out '-0.5' is negative"},
        {"quit now", "quit: usage: quit"},
        {"wait 1234567890123456789012345678901234567890123456789",
         "wait: '1234567890123456789012345678901234567890...' is "},
    };
    for (const Case& c : cases) {
        const long long frames = engine.time().frameCount;
        // The bad line stands between two waits of 0, which run no frames themselves, so an
        // unchanged frame count shows that the bad command was refused before it ran any.
        const app::ScriptOutcome out = run(std::string("wait 0\n") + c.line + "\nwait 0\n");
        EXPECT_FALSE(out.ok) << c.line;
        EXPECT_FALSE(out.quitCommand) << c.line;
        EXPECT_EQ(out.line, 2) << c.line;
        EXPECT_EQ(out.error.rfind(c.says, 0), 0u) << c.line << ": " << out.error;
        EXPECT_EQ(engine.time().frameCount, frames) << c.line << ": no frame ran";
    }
    double day = 0;
    EXPECT_EQ(eng::readScriptSeconds("86400", true, day), "") << "a day is the longest wait, and allowed";
    EXPECT_EQ(day, eng::kMaxScriptSeconds);
}

TEST_F(ScriptTiming, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    // The letter w is no hex digit, so the escape ends at BF. A command beginning with a to f
    // would be swallowed by it and need a split literal.
    const app::ParsedScript script = app::parseScript("\xEF\xBB\xBFwait 0.5\nquit\n");
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(script.lines[0].words, std::vector<std::string>({"wait", "0.5"}));
    // Only at the very start: further in, the bytes are part of a word as written.
    const app::ParsedScript later = app::parseScript("wait 0\n\xEF\xBB\xBFquit\n");
    ASSERT_EQ(later.lines.size(), 2u);
    EXPECT_EQ(later.lines[1].words[0], "\xEF\xBB\xBFquit");
}

// A command that runs frames towards something and fails when it does not get there, as goto and
// press do.
eng::CommandResult walkNowhere(const std::vector<std::string>&, eng::AutomationHost& host) {
    // The result is dropped, so the command reports failure even when a stop cut it short. It is
    // then up to the runner to tell the two apart.
    host.runUntil([] { return false; }, 5.0);
    return eng::CommandResult::failure("did not get there within 5 s");
}

TEST_F(ScriptTiming, AStopFromOutsideEndsAnyCommandThatRunsFramesCleanly) {
    engine.automation().registerCommand("walk", walkNowhere);
    engine.scenes().loadSceneNow("A");
    for (const char* line : {"walk", "until scene Never 30", "until active Nobody 30", "wait 30"}) {
        // Ten frames from now, set afresh for each line because the frame count has already passed
        // the last stop.
        host.stopAtFrame = static_cast<long long>(engine.time().frameCount) + 10;
        const app::ScriptOutcome out = run(std::string(line) + "\nnever reached\n");
        EXPECT_TRUE(out.ok) << line << ": " << out.error;
        EXPECT_FALSE(out.quitCommand) << line;
    }
    // Without this the last stop would still hold and the failure below would again count as a
    // clean end.
    host.stopAtFrame = -1;
    const app::ScriptOutcome failed = run("walk\n");
    EXPECT_FALSE(failed.ok) << "without a stop the failure stands";
    EXPECT_EQ(failed.error, "walk: did not get there within 5 s");
}

}  // namespace
