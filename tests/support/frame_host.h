#pragma once
// Runs frames of the engine under test at 60 Hz, as the program's script runner would, so that
// script commands can be driven from a test.
#include <functional>

#include "engine/scene/automation.h"
#include "engine/scene/engine.h"

namespace testsupport {

class FrameHost : public eng::AutomationHost {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    explicit FrameHost(eng::Engine& e) : e_(e) {}
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds) override {
        for (double t = 0; t < timeoutSeconds; t += kStep) {
            if (done()) return true;
            e_.runFrame(kStep);
        }
        return done();
    }
    void runFrames(int count) override {
        for (int i = 0; i < count; ++i) e_.runFrame(kStep);
    }
    float frameSeconds() const override { return kStep; }
    bool headless() const override { return true; }

private:
    eng::Engine& e_;
};

}  // namespace testsupport
