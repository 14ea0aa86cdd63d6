#pragma once
// Running the program's frames to its end. On the desktop that is a loop on the calling thread. In
// the browser the page's animation frames drive the game, one frame each, so the page draws and
// answers between frames (nothing may block its main thread); a script then runs on a thread of
// its own and waits there for the frames its commands ask for, and a headless run, which draws
// nothing, runs whole on a worker thread as it does on the desktop.
#include <functional>
#include <string>

#include "app/script.h"

namespace app {

// What the loop drives. Its frames, like every command of a script, run one at a time: never two
// threads in the game at once.
class FrameLoopHost {
public:
    virtual ~FrameLoopHost() = default;
    virtual void stepFrame() = 0;
    virtual bool quitting() const = 0;
    virtual bool headless() const = 0;
    virtual double unscaledTime() = 0;  // seconds of frame time so far, for time-outs
    virtual std::string activeScene() = 0;
    // Whether frames wait for the display (the window's vsync; not with --no-vsync or --fixed-step).
    virtual bool waitsForDisplay() const = 0;
    // The end of the run: the script's outcome (nullptr without a script), the final save; returns
    // the program's exit code. Called once.
    virtual int finish(const ScriptOutcome* outcome) = 0;
};

// The exit code runFrameLoop returns while the page's frames go on driving the program (browser).
inline constexpr int kStillRunning = -1;

// Runs the whole program (`run` gives its exit code, or kStillRunning): on the desktop here and now.
// In the browser a headless run, which draws nothing, goes whole to a worker thread, where it may
// wait (for a download, for its script's input) as it does on the desktop; the page is told its
// exit code at the end.
int runProgramOn(bool headless, const std::function<int()>& run);

// Runs `script` (nullptr: frames until the program quits) and then host.finish(). Returns the
// exit code, or kStillRunning when the run goes on in the page (which is told the exit code at
// the end through its Module.onGameExit).
int runFrameLoop(FrameLoopHost& host, const ParsedScript* script, eng::Automation& automation, ScriptHost& scriptHost);

// For the commands of a script: frames until `done` holds (checked before each frame), the
// program quits (false) or `timeoutSeconds` of frame time pass (false).
bool runFramesUntil(FrameLoopHost& host, const std::function<bool()>& done, double timeoutSeconds);

}  // namespace app
