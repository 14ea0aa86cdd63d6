#pragma once
// SceneDriver: how tests drive an engine the way the program's script runner does. It runs frames
// at a fixed step (60 Hz unless told otherwise), waits by frame time as `wait` does, runs script
// commands from their words or from a script line, and presses buttons through the UI's own
// `press` command, so a test's tap passes the same on-screen check (shown, interactable, nothing
// in front) that a script's does.
//
//   testsupport::SceneDriver drive(engine);
//   drive.seconds(10.2);
//   ASSERT_TRUE(drive.press("MainMenuHandler.PlayBtn").ok);
//   auto r = drive.run("goto Fridge 40");
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/automation.h"
#include "engine/scene/engine.h"

namespace testsupport {

class SceneDriver : public eng::AutomationHost {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    explicit SceneDriver(eng::Engine& e, float step = kStep) : e_(e), step_(step) {}

    // --- frames ---
    // Exactly n frames, whatever happens in them (a quit included).
    void frames(int n) {
        for (int i = 0; i < n; ++i) e_.runFrame(step_);
    }
    // Runs frames for this much frame time (unscaled, as the program's `wait`).
    void seconds(double s) {
        runUntil([] { return false; }, s);
    }
    // The real seconds each following frame lasts (a variable frame rate, a slow machine).
    void setStep(float seconds) { step_ = seconds; }
    eng::Engine& engine() { return e_; }

    // --- what script commands ask of the program ---
    // Checked before each frame; the time-out counts frame time. False on time-out or quit.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds) override {
        const double start = e_.time().unscaledTime;
        for (;;) {
            if (done()) return true;
            if (e_.quitRequested() || e_.time().unscaledTime - start >= timeoutSeconds - 1e-9) return false;
            e_.runFrame(step_);
        }
    }
    // As the program: no further frames once a quit was asked for.
    void runFrames(int count) override {
        for (int i = 0; i < count && !e_.quitRequested(); ++i) e_.runFrame(step_);
    }
    float frameSeconds() const override { return step_; }
    // Headless unless told otherwise; a test with a window and a renderer says so.
    bool headless() const override { return headless_; }
    void setHeadless(bool headless) { headless_ = headless; }

    // --- script commands ---
    // The command by its words: {"goto", "Fridge", "40"}.
    eng::CommandResult run(const std::vector<std::string>& words) {
        if (words.empty()) return eng::CommandResult::failure("no command");
        const eng::ScriptCommand* cmd = e_.automation().command(words[0]);
        if (!cmd) return eng::CommandResult::failure("unknown command '" + words[0] + "'");
        return (*cmd)(std::vector<std::string>(words.begin() + 1, words.end()), *this);
    }
    // One script line: words at spaces, "double quotes" keep spaces in a word.
    eng::CommandResult run(const std::string& line) { return run(splitLine(line)); }
    // A tap on the one shown, interactable button bound to `binding` ("LockSystem.SetCode(7)" or
    // the name and its argument apart), exactly as the `press` command makes it.
    eng::CommandResult press(const std::string& binding) { return run(std::vector<std::string>{"press", binding}); }
    eng::CommandResult press(const std::string& binding, double argument) {
        return run(std::vector<std::string>{"press", binding, std::to_string(argument)});
    }

    static std::vector<std::string> splitLine(const std::string& line) {
        std::vector<std::string> words;
        std::string word;
        bool quoted = false, hasWord = false;
        for (char c : line) {
            if (c == '"') {
                quoted = !quoted;
                hasWord = true;
            } else if (!quoted && (c == ' ' || c == '\t')) {
                if (hasWord) words.push_back(word);
                word.clear();
                hasWord = false;
            } else {
                word += c;
                hasWord = true;
            }
        }
        if (hasWord) words.push_back(word);
        return words;
    }

private:
    eng::Engine& e_;
    float step_;
    bool headless_ = true;
};

}  // namespace testsupport
