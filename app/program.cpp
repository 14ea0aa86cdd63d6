#include "app/program.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "app/command_line.h"
#include "app/explore_commands.h"
#include "app/frame_checks.h"
#include "app/frame_loop.h"
#include "app/game_host.h"
#include "app/level_map.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "app/window_environment.h"
#include "engine/platform/app_events.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir_lock.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/regular_file.h"
#include "engine/platform/stop_request.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"
#include "game/monetization/ad_settings.h"

#ifndef BR_VERSION
#define BR_VERSION "dev"
#endif

namespace app {
namespace {

// A script is a few thousand lines at most; a link to an endless source must not fill memory.
constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

// A stop signal may be taken by any of the process's threads (a worker loading a library, say), so
// the read cannot count on being interrupted: it waits in short polls and looks at the stop flag.
bool readStandardInput(std::string& text, std::string& error) {
    constexpr int kStopCheckMs = 100;
    const char* const stopped = "stopped while reading the script from standard input";
    char buf[65536];
    for (;;) {
        pollfd in{0, POLLIN, 0};
        const int ready = ::poll(&in, 1, kStopCheckMs);
        if (eng::StopRequest::requested()) {
            error = stopped;
            return false;
        }
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        ssize_t n = ::read(0, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR && !eng::StopRequest::requested()) continue;
            error = errno == EINTR ? stopped
                                   : std::string("cannot read the script from standard input: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        if (text.size() + static_cast<size_t>(n) > kMaxScriptBytes) {
            error =
                "the script on standard input is too large (more than " + std::to_string(kMaxScriptBytes) + " bytes)";
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
    }
}

bool readScript(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") return readStandardInput(text, error);
    eng::FileReadResult file = eng::readRegularFile(path, kMaxScriptBytes);
    if (file.status != eng::FileReadStatus::Read) {
        error = "cannot read script '" + eng::shownPath(path) +
                "': " + (file.status == eng::FileReadStatus::Missing ? std::string("no such file") : file.error);
        return false;
    }
    text = std::move(file.text);
    return true;
}

// Whether a window can be shown at all. Without a display SDL would fall back to an off-screen
// driver and the game would run with no window and no word to the player. A video driver the
// player chose is trusted.
bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

// The running program: the engine, its window (if any) and the frame loop.
class Program : public ScriptHost, public FrameLoopHost {
public:
    explicit Program(const Options& o) : opts_(o) {}

    // The exit code, or kStillRunning while the page's frames drive the program (browser).
    int run();

    // --- FrameLoopHost ---
    void stepFrame() override;
    double unscaledTime() override { return engine_.time().unscaledTime; }
    std::string activeScene() override { return engine_.scenes().activeSceneName(); }
    bool waitsForDisplay() const override { return opts_.vsync && opts_.fixedStepHz == 0; }
    int finish(const ScriptOutcome* outcome) override;

    // --- ScriptHost ---
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds) override {
        return runFramesUntil(*this, done, timeoutSeconds);
    }
    void runFrames(int count) override {
        int ran = 0;
        runFramesUntil(
            *this, [&] { return ran++ >= count; }, std::numeric_limits<double>::infinity());
    }
    float frameSeconds() const override { return opts_.fixedStepHz > 0 ? 1.0f / opts_.fixedStepHz : 1.0f / 60.0f; }
    bool headless() const override { return opts_.headless; }
    bool writeDump(const std::string& path, std::string& error) override {
        const std::string text = buildStateDump(engine_).dump(2) + "\n";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out) out << text;
        if (out) out.close();
        if (!out) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            eng::log("Dump: could not write " + path);
            return false;
        }
        return true;
    }
    void goToBackground() override { setBackground(true); }
    void returnToForeground() override { setBackground(false); }
    bool quitting() const override {
        return stopRequested() || engine_.quitRequested() || eng::AppEvents::quitRequested();
    }
    bool stopRequested() const override { return quit_ || eng::StopRequest::requested(); }

private:
    void pumpEvents();
    void setBackground(bool background);
    // Runs the quit notification and the final save; false when progress could not be saved.
    bool shutdown();

    Options opts_;
    // The window outlives the engine: the renderer frees its GL objects while the context lives.
    std::unique_ptr<eng::Window> window_;
    eng::Engine engine_;
    std::unique_ptr<GameHost> game_;
    std::unique_ptr<FrameChecks> checks_;  // --check-invariants
    std::optional<eng::DataDirLock> dataDirLock_;
    std::shared_future<bool> networkLoaded_;
    ParsedScript script_;
    bool quit_ = false;  // the window closed or --run-for's time is up
    bool background_ = false;
    std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
};

void Program::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    eng::log(background ? "Application went to the background" : "Application returned to the foreground");
    engine_.notifyPause(background);
    if (background)
        eng::AppEvents::notifyBackground();
    else
        eng::AppEvents::notifyForeground();
}

void Program::pumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) quit_ = true;
        if (ev.type == SDL_APP_WILLENTERBACKGROUND) setBackground(true);
        if (ev.type == SDL_APP_DIDENTERFOREGROUND) setBackground(false);
        if (ev.type == SDL_WINDOWEVENT) {
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) setBackground(true);
            if (ev.window.event == SDL_WINDOWEVENT_RESTORED) setBackground(false);
        }
        if (window_) window_->handleEvent(ev);
        game_->handleEvent(ev);
    }
}

void Program::stepFrame() {
    if (window_) pumpEvents();
    float dt;
    auto now = std::chrono::steady_clock::now();
    if (opts_.fixedStepHz > 0) {
        dt = 1.0f / opts_.fixedStepHz;
    } else {
        dt = std::chrono::duration<float>(now - lastFrame_).count();
        if (dt > 0.1f) dt = 0.1f;  // a long stall (debugger, suspend) is not game time
        if (!window_ && dt < 1.0f / 60.0f) {
            // Headless real time: pace to 60 frames a second instead of spinning.
            std::this_thread::sleep_for(std::chrono::duration<float>(1.0f / 60.0f - dt));
            now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - lastFrame_).count();
        }
    }
    lastFrame_ = now;
    engine_.runFrame(dt);
    if (checks_) checks_->afterFrame(engine_);
    if (window_) window_->swap();
    eng::PrefsStore::instance().flushIfDirty();
    if (opts_.runForSeconds >= 0 && engine_.time().unscaledTime >= opts_.runForSeconds - 1e-9) quit_ = true;
}

bool Program::shutdown() {
    eng::log("Application quitting");
    engine_.notifyQuit();
    eng::AppEvents::notifyQuit();
    // An explicit save: a failure a moment ago must not make the last attempt wait out its delay.
    auto& prefs = eng::PrefsStore::instance();
    if (!prefs.dirty() || prefs.save()) return true;
    const std::string problem = prefs.saveProblem();
    std::fprintf(stderr, "banger-rescue: progress could not be saved: %s\n", problem.c_str());
    eng::log("Progress could not be saved at quit: " + problem);
    return false;
}

int Program::run() {
    // Before any other thread runs: the environment may be changed only while nothing reads it.
    WindowEnvironment windowEnvironment;
    if (!opts_.headless) windowEnvironment.beforeWindowOpens();
    // The first scene fetches the advert configuration: the network library loads on a worker
    // meanwhile, while the window opens, so the document can come sooner.
    const std::string adsUrl = opts_.adsConfigUrl.empty() ? AdMediation::adSettings().configUrl : opts_.adsConfigUrl;
    if (!adsUrl.empty()) networkLoaded_ = eng::HttpClient::preload();
    std::string error;
    auto paths = eng::DataPaths::open(eng::DataPaths::Sources::fromEnvironment(opts_.dataDir), error);
    if (!paths) {
        std::fprintf(stderr, "banger-rescue: %s\n", error.c_str());
        return 1;
    }
    // Before the log is opened: a second game must not even truncate the first one's log.
    dataDirLock_ = eng::DataDirLock::acquire(paths->directory(), error);
    if (!dataDirLock_) {
        std::fprintf(stderr, "banger-rescue: %s\n", error.c_str());
        return 1;
    }
    eng::DataPaths::setCurrent(*paths);
    // We are the one writer now: what a game killed in the middle of a save left can go.
    const int leftovers = eng::removeStaleTemporaryFiles(paths->prefsFile());
    if (std::string logError; !eng::Log::openFile(paths->logFile(), logError))
        eng::log("Log: " + paths->logFile() + " " + logError + "; logging to standard error only");
    eng::log(std::string("Banger Rescue ") + BR_VERSION + ", data in " + paths->directory());
    if (leftovers > 0)
        eng::log("Prefs: removed " + std::to_string(leftovers) + " temporary file(s) left by an interrupted save");
    eng::PrefsStore::instance().open(paths->prefsFile());

    engine_.setHeadless(opts_.headless);
    eng::Screen::setSize(opts_.windowWidth, opts_.windowHeight);
    if (!opts_.headless && !displayAvailable()) {
        std::fprintf(stderr,
                     "banger-rescue: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "start it from a desktop session, or use --headless\n");
        return 1;
    }
    if (!opts_.headless) {
        eng::WindowOptions wo;
        wo.width = opts_.windowWidth;
        wo.height = opts_.windowHeight;
        wo.fullscreen = opts_.fullscreen;
        wo.vsync = opts_.vsync && opts_.fixedStepHz == 0;
        window_ = eng::Window::open(wo, error);
        if (!window_) {
            std::fprintf(stderr, "banger-rescue: could not open a window: %s (try --headless)\n", error.c_str());
            return 1;
        }
        // The library loader has long finished (the window takes far longer), so this waits for
        // nothing; it is here so that no thread reads the environment while it changes back.
        if (networkLoaded_.valid()) networkLoaded_.wait();
        windowEnvironment.afterWindowOpened();
    }

    ParsedScript script;
    bool haveScript = !opts_.scriptPath.empty();
    if (haveScript) {
        std::string text;
        if (!readScript(opts_.scriptPath, text, error)) {
            if (eng::StopRequest::requested()) {
                // Stopped while waiting for the script on standard input: a clean quit before
                // anything ran, so there is nothing to save.
                eng::log("Stop signal received while reading the script; quitting");
                eng::Log::closeFile();
                return 0;
            }
            std::fprintf(stderr, "banger-rescue: %s\n", error.c_str());
            return 3;
        }
        script = parseScript(text);
    }

    game_ = std::make_unique<GameHost>(engine_, opts_, window_.get());
    registerBuiltinCommands(engine_.automation(), *this);
    registerExploreCommands(engine_.automation());
    if (opts_.checkInvariants) checks_ = std::make_unique<FrameChecks>();
    game_->start();
    script_ = std::move(script);
    return runFrameLoop(*this, haveScript ? &script_ : nullptr, engine_.automation(), *this);
}

int Program::finish(const ScriptOutcome* outcome) {
    int exitCode = 0;
    if (outcome && !outcome->ok) {
        std::fprintf(stderr, "banger-rescue: script line %d: %s\n", outcome->line, outcome->error.c_str());
        eng::log("Script failed at line " + std::to_string(outcome->line) + ": " + outcome->error);
        exitCode = 3;
    } else if (outcome && checks_ && checks_->log().count() > 0) {
        std::fprintf(stderr, "banger-rescue: %zu invariant(s) broken during the script; the first: %s\n",
                     checks_->log().count(), checks_->log().first().c_str());
        exitCode = 3;
    }
    if (eng::StopRequest::requested()) eng::log("Stop signal received");
    if (!shutdown() && exitCode == 0) exitCode = 1;
    game_.reset();
    engine_.scenes().unloadAll();
    eng::Log::closeFile();
    return exitCode;
}

}  // namespace

int runProgram(int argc, char** argv) {
    ParseResult parsed = parseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "banger-rescue: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.showHelp) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::printf("banger-rescue %s\n", BR_VERSION);
        return 0;
    }
    if (parsed.options.mapTarget) {
        std::string error;
        std::optional<MapRequest> request = parseMapTarget(*parsed.options.mapTarget, error);
        if (!request) {
            std::fprintf(stderr, "banger-rescue: %s\n", error.c_str());
            return 2;
        }
        request->path = parsed.options.mapFile;
        // A data directory given shows its level table, as the game would play it; nothing is written there.
        if (!parsed.options.dataDir.empty()) {
            auto paths = eng::DataPaths::open(eng::DataPaths::Sources{parsed.options.dataDir, "", ""}, error);
            if (!paths) {
                std::fprintf(stderr, "banger-rescue: %s\n", error.c_str());
                return 1;
            }
            eng::DataPaths::setCurrent(*paths);
        }
        return writeLevelMap(*request);
    }
    eng::StopRequest::installSignalHandlers();
    try {
        auto program = std::make_unique<Program>(parsed.options);
        Program* running = program.get();
        const int code = runProgramOn(parsed.options.headless, [running] { return running->run(); });
        // In the browser the run goes on (the page's frames, or a worker, drive it), as long as the page.
        if (code == kStillRunning) program.release();
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "banger-rescue: %s\n", e.what());
        return 1;
    }
}

}  // namespace app
