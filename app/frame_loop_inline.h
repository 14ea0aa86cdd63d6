#pragma once
// The frame loop of one thread, which both targets use: the desktop for every run, the browser
// for a headless run on its worker and for frames a command asks for on the page's main thread.
#include "app/frame_loop.h"

namespace app {

bool runFramesInline(FrameLoopHost& host, const std::function<bool()>& done, double timeoutSeconds);
int runLoopInline(FrameLoopHost& host, const ParsedScript* script, eng::Automation& automation, ScriptHost& scriptHost);

}  // namespace app
