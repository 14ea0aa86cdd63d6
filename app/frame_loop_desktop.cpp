/*
 * The desktop side of the frame loop: everything runs on the calling thread, headless or not, and
 * each call returns only when its work is over.
 */
#include "app/frame_loop.h"
#include "app/frame_loop_inline.h"

namespace app {

int runProgramOn(bool, const std::function<int()>& run) { return run(); }

int runFrameLoop(FrameLoopHost& host, const ParsedScript* script, eng::Automation& automation, ScriptHost& scriptHost) {
    return runLoopInline(host, script, automation, scriptHost);
}

bool runFramesUntil(FrameLoopHost& host, const std::function<bool()>& done, double timeoutSeconds) {
    return runFramesInline(host, done, timeoutSeconds);
}

}  // namespace app
