/*
 * Ties the simulated networks to one engine. AdRuntime is a subsystem that owns the screen, while
 * the AdCore it shares with advert objects holds the clock, dispatcher and fill source and may
 * outlive it. In a frame, beginFrame waits for due callbacks, lateFrame runs the advert countdown
 * and endFrame renews the cover over the game. Settings given to install count only if no runtime
 * exists yet, so it has to come before the first use of currentAdCore.
 */
#include "sdk/ad_runtime.h"

#include "engine/platform/main_thread_executor.h"
#include "engine/scene/engine.h"
#include "sdk/ad_screen.h"

namespace sdk {

// The dispatcher is built from clock_, not from the argument, which may be null and has been moved
// from by then.
AdCore::AdCore(AdRuntimeSettings settings, std::shared_ptr<AdClock> clock, eng::MainThreadExecutor* executor)
    : settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : std::make_shared<FrameAdClock>()),
      dispatcher_(clock_),
      fill_(settings_.fill),
      executor_(executor) {
    fill_.loadFile();
}

AdCore::~AdCore() { dispatcher_.stop(); }

float AdCore::initializeLatency() const {
    if (settings_.fill.latencyOverride) return static_cast<float>(*settings_.fill.latencyOverride);
    return settings_.initializeSeconds;
}

void AdCore::postToMainThread(std::function<void()> work) {
    // Held across the test and the post so that detach cannot clear the executor between them.
    std::lock_guard lock(hopMutex_);
    if (executor_) executor_->post(std::move(work));
}

bool AdCore::networkBLoaded(const std::string& placementId) {
    std::lock_guard lock(networkBMutex_);
    return networkBLoaded_.count(placementId) != 0;
}

void AdCore::setNetworkBLoaded(const std::string& placementId, bool loaded) {
    std::lock_guard lock(networkBMutex_);
    if (loaded)
        networkBLoaded_.insert(placementId);
    else
        networkBLoaded_.erase(placementId);
}

void AdCore::detach() {
    // Stopped before the lock is taken, since a callback still running may need hopMutex_ in
    // postToMainThread.
    dispatcher_.stop();
    std::lock_guard lock(hopMutex_);
    executor_ = nullptr;
    screen_ = nullptr;
}

AdRuntime::AdRuntime(eng::Engine& engine, AdRuntimeSettings settings, std::shared_ptr<AdClock> clock)
    : core_(std::make_shared<AdCore>(std::move(settings), std::move(clock), &engine.executor())) {
    screen_ = std::make_unique<AdScreen>(*core_);
    core_->screen_ = screen_.get();
    frameClock_ = dynamic_cast<FrameAdClock*>(&core_->clock());
    if (auto* manual = dynamic_cast<ManualAdClock*>(&core_->clock())) {
        // The clock keeps this closure and the core keeps the clock, so a strong pointer would
        // form a cycle.
        std::weak_ptr<AdCore> weak = core_;
        manual->setOnAdvance([weak] {
            if (auto c = weak.lock()) c->dispatcher().wake();
        });
    }
}

AdRuntime::~AdRuntime() {
    // Stop the worker and cut the hop before the engine's executor goes away.
    core_->detach();
    if (auto* manual = dynamic_cast<ManualAdClock*>(&core_->clock())) manual->setOnAdvance(nullptr);
}

AdRuntime* AdRuntime::find() {
    eng::Engine* e = eng::Engine::current();
    return e ? e->subsystem<AdRuntime>() : nullptr;
}

AdRuntime& AdRuntime::install(eng::Engine& engine, AdRuntimeSettings settings, std::shared_ptr<AdClock> clock) {
    if (auto* r = engine.subsystem<AdRuntime>()) return *r;
    return engine.addSubsystem<AdRuntime>(engine, std::move(settings), std::move(clock));
}

AdRuntime& AdRuntime::ensure() {
    if (auto* r = find()) return *r;
    return install(eng::engine(), AdRuntimeSettings{});
}

void AdRuntime::beginFrame() {
    // Answers due by this frame's time are delivered before the frame runs, so that a run with a
    // fixed step sees every callback in the same frame each time. The worker is woken only when
    // something has fallen due: most frames have nothing for it.
    if (frameClock_) {
        frameClock_->set(eng::engine().time().unscaledTime);
        core_->dispatcher().wakeIfDue();
    }
    core_->dispatcher().waitIdle();
    screen_->holdGameTime();
}

// Unscaled time, because game time stands still under an advert and the countdown would never end.
void AdRuntime::lateFrame() { screen_->frame(eng::engine().time().unscaledDeltaTime); }

void AdRuntime::endFrame() { screen_->holdGameTime(); }

std::shared_ptr<AdCore> currentAdCore() { return AdRuntime::ensure().core(); }

}  // namespace sdk
