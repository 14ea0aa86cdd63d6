#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "app/frame_loop_inline.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_quality.h"

namespace app {
namespace {

// The hand-over between the page's frames (the main thread) and the script's thread. The script's
// thread runs commands only while the main thread runs no frame, and asks for frames by posting a
// request the main thread serves a frame at a time; while it waits, its request's `done` (which
// reads the game) runs on the main thread.
struct WebLoop {
    FrameLoopHost* host = nullptr;
    ScriptHost* scriptHost = nullptr;
    bool inlineFrames = false;  // a headless run: the whole loop on one worker thread

    std::mutex mutex;
    std::condition_variable changed;
    // A request for frames, from the script's thread.
    bool framesWanted = false;
    const std::function<bool()>* done = nullptr;
    double deadline = 0;
    bool framesResult = false;
    // Work that must run on the main thread (a screenshot reads the GL context).
    std::function<void()> mainTask;

    bool scriptRunning = false;
    bool scriptFinished = false;
    std::thread scriptThread;
    ScriptOutcome outcome;
    bool haveScript = false;
    bool ended = false;
    std::string sceneShown;  // the scene whose first frame the page was last told of
};

WebLoop& loop() {
    static WebLoop l;
    return l;
}

void tellPage(int exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    MAIN_THREAD_ASYNC_EM_ASM(
        {
            if (Module.onGameExit) Module.onGameExit($0);
        },
        exitCode);
}

// The page hears of the end only once the last save has reached its storage (at most 2 s later):
// a page closed or loaded again right after it keeps what was saved.
void tellPageWhenSaved(int exitCode) {
    constexpr int kPolls = 100, kPollMs = 20;
    if (!emscripten_is_main_browser_thread()) {
        for (int i = 0; i < kPolls && eng::PrefsStore::instance().dirty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        tellPage(exitCode);
        return;
    }
    struct Waiting {
        int exitCode;
        int polls;
    };
    static void (*poll)(void*) = [](void* arg) {
        auto* w = static_cast<Waiting*>(arg);
        if (!eng::PrefsStore::instance().dirty() || ++w->polls >= kPolls) {
            tellPage(w->exitCode);
            delete w;
            return;
        }
        emscripten_async_call(poll, w, kPollMs);
    };
    poll(new Waiting{exitCode, 0});
}

void end(const ScriptOutcome* outcome) {
    WebLoop& l = loop();
    l.ended = true;
    emscripten_cancel_main_loop();
    int code = 1;
    try {
        code = l.host->finish(outcome);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "banger-rescue: %s\n", e.what());
    }
    tellPageWhenSaved(code);
}

// The page's figures (the first frame of each scene) and its tests read these.
void frameDrawn(WebLoop& l) {
    const std::string scene = l.host->activeScene();
    if (scene == l.sceneShown) return;
    l.sceneShown = scene;
    EM_ASM(
        {
            if (Module.onSceneShown) Module.onSceneShown(UTF8ToString($0));
        },
        scene.c_str());
}

// The canvas at the share of the device's pixels the picture asks for (RenderQuality's
// windowPixels), through the pixel ratio the page gives the window (web/library_page.js). A new
// share is told as the page's resize, which the window follows; the browser stretches the canvas
// over the page.
void fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    const float share = eng::RenderQuality::current().windowShare(int(cssWidth * ratio), int(cssHeight * ratio));
    EM_ASM(
        {
            if (Math.abs($0 - (Module.canvasPixelShare || 1)) < 0.005) return;
            Module.canvasPixelShare = $0;
            window.dispatchEvent(new Event("resize"));
        },
        share);
}

// One animation frame of the page.
void tick() {
    WebLoop& l = loop();
    if (l.ended) return;
    fitCanvas();
    try {
        std::unique_lock lock(l.mutex);
        if (l.mainTask) {
            l.mainTask();
            l.mainTask = nullptr;
            l.changed.notify_all();
        }
        if (l.framesWanted) {
            FrameLoopHost& host = *l.host;
            bool finished = true;
            if (host.quitting())
                l.framesResult = false;
            else if ((*l.done)())
                l.framesResult = true;
            else if (host.unscaledTime() >= l.deadline - 1e-9)
                l.framesResult = false;
            else
                finished = false;
            if (finished) {
                l.framesWanted = false;
                l.changed.notify_all();
            } else {
                host.stepFrame();
                frameDrawn(l);
            }
            return;
        }
        if (l.haveScript) {
            if (!l.scriptFinished) return;  // a command is running on the script's thread
            lock.unlock();
            l.scriptThread.join();
            end(&l.outcome);
            return;
        }
        if (l.host->quitting()) {
            lock.unlock();
            end(nullptr);
            return;
        }
        l.host->stepFrame();
        frameDrawn(l);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "banger-rescue: %s\n", e.what());
        l.ended = true;
        emscripten_cancel_main_loop();
        tellPage(1);
    }
}

// Runs `task` on the main thread, waiting for it, from the script's thread.
void onMainThread(const std::function<void()>& task) {
    WebLoop& l = loop();
    if (l.inlineFrames || emscripten_is_main_browser_thread()) {
        task();
        return;
    }
    std::unique_lock lock(l.mutex);
    l.mainTask = task;
    l.changed.wait(lock, [&] { return !l.mainTask; });
}

}  // namespace

int runProgramOn(bool headless, const std::function<int()>& run) {
    if (!headless) return run();
    loop().inlineFrames = true;
    std::thread([run] {
        int code = 1;
        try {
            code = run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "banger-rescue: %s\n", e.what());
        }
        tellPageWhenSaved(code);
    }).detach();
    return kStillRunning;
}

int runFrameLoop(FrameLoopHost& host, const ParsedScript* script, eng::Automation& automation, ScriptHost& scriptHost) {
    WebLoop& l = loop();
    l.host = &host;
    l.scriptHost = &scriptHost;
    if (l.inlineFrames) return runLoopInline(host, script, automation, scriptHost);  // on its worker
    if (script) {
        // A screenshot draws the scene again: that needs the page's GL context, on the main thread.
        if (const eng::ScriptCommand* shot = automation.command("screenshot")) {
            eng::ScriptCommand drawn = *shot;
            automation.registerCommand("screenshot",
                                       [drawn](const std::vector<std::string>& args, eng::AutomationHost& h) {
                                           eng::CommandResult result;
                                           onMainThread([&] { result = drawn(args, h); });
                                           return result;
                                       });
        }
        l.haveScript = true;
        l.scriptThread = std::thread([script, &automation, &scriptHost] {
            ScriptOutcome outcome;
            try {
                outcome = runScript(*script, automation, scriptHost);
            } catch (const std::exception& e) {
                outcome.ok = false;
                outcome.error = std::string("failed: ") + e.what();
            }
            WebLoop& w = loop();
            std::lock_guard lock(w.mutex);
            w.outcome = outcome;
            w.scriptFinished = true;
        });
    }
    // Every display frame of the page: the browser shows what the frame drew when it returns.
    // Without vsync (--no-vsync, a fixed step) the next frame starts as soon as the page has had
    // its turn, as the desktop's frames follow one another without waiting for the display.
    emscripten_set_main_loop(tick, 0, false);
    if (!host.waitsForDisplay()) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
    return kStillRunning;
}

bool runFramesUntil(FrameLoopHost& host, const std::function<bool()>& done, double timeoutSeconds) {
    WebLoop& l = loop();
    if (l.inlineFrames || emscripten_is_main_browser_thread()) return runFramesInline(host, done, timeoutSeconds);
    std::unique_lock lock(l.mutex);
    l.done = &done;
    l.deadline = host.unscaledTime() + timeoutSeconds;
    l.framesWanted = true;
    l.changed.wait(lock, [&] { return !l.framesWanted; });
    l.done = nullptr;
    return l.framesResult;
}

}  // namespace app

// The page's own keys: the phone's back gesture (and the browser's back button), and the pointer
// released by the browser (on Escape) while the game still had it captured: that Escape reached
// only the browser, so the game hears it from here.
namespace {
void pressKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}
}  // namespace

// The state dump of the game as it is between two frames, for the page's tests (which play by
// touch, with no script). 1 when written.
extern "C" EMSCRIPTEN_KEEPALIVE int br_web_dump(const char* path) {
    app::WebLoop& l = app::loop();
    if (!l.scriptHost || l.ended || l.inlineFrames || l.haveScript) return 0;
    std::string error;
    return l.scriptHost->writeDump(path, error) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void br_web_back() { pressKey(SDLK_AC_BACK); }

extern "C" EMSCRIPTEN_KEEPALIVE void br_web_pointer_released() {
    if (SDL_GetRelativeMouseMode()) pressKey(SDLK_ESCAPE);
}
