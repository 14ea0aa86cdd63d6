/*
 * Steps frames on the calling thread until a condition, a time-out or a quit ends them, or runs a
 * whole script or game and passes the result to host.finish().
 */
#include "app/frame_loop_inline.h"

namespace app {

// The frames run here, one after another on this thread.
bool runFramesInline(FrameLoopHost& host, const std::function<bool()>& done, double timeoutSeconds) {
    const double start = host.unscaledTime();
    while (!host.quitting()) {
        if (done()) return true;
        // The 1e-9 absorbs rounding: sixty steps of 1/60 s may add up to just under 1 and would
        // otherwise cost an extra frame.
        if (host.unscaledTime() - start >= timeoutSeconds - 1e-9) return false;
        host.stepFrame();
    }
    return false;
}

int runLoopInline(FrameLoopHost& host, const ParsedScript* script, eng::Automation& automation,
                  ScriptHost& scriptHost) {
    if (script) {
        const ScriptOutcome outcome = runScript(*script, automation, scriptHost);
        return host.finish(&outcome);
    }
    while (!host.quitting()) host.stepFrame();
    return host.finish(nullptr);
}

}  // namespace app
