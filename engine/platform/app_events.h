#pragma once
// Application-wide notifications for code that is not a component (SDK stand-ins, the analytics
// queue): the application going to the background or returning to the foreground, and quitting.
// Components get the same news through the engine (onApplicationPause / onApplicationQuit).
// Main thread only. Listeners may add or remove listeners while being notified: one added during a
// notification first hears the next one; one removed is not called again.
#include <functional>

namespace eng {

class AppEvents {
public:
    using ListenerId = int;
    // background: true when the application went to the background, false on its return.
    using StateListener = std::function<void(bool background)>;
    using QuitListener = std::function<void()>;

    static ListenerId addListener(StateListener fn);
    static ListenerId addQuitListener(QuitListener fn);
    // Removes either kind; unknown ids are ignored.
    static void removeListener(ListenerId id);

    // Repeated calls without a change of state notify nobody (the window system may report the
    // same change twice).
    static void notifyBackground();
    static void notifyForeground();
    static bool inBackground();

    // A request to end the program (a quit button, the window's close box); the app's loop polls it.
    static void requestQuit();
    static bool quitRequested();
    // Tells the quit listeners that the program is about to end; the app calls it once.
    static void notifyQuit();

    // Back to the launch state: no listeners, in the foreground, no quit requested. Tests share
    // one process, so each starts from here.
    static void reset();
};

}  // namespace eng
