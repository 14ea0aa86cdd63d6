#pragma once
// Timed routines as C++20 coroutines:
//
//   eng::Routine Blink(Image& img) {
//       for (;;) { img.setEnabled(!img.enabled()); co_await eng::wait(0.5f); }
//   }
//   component.startRoutine(Blink(img));
//
// A routine belongs to the component that started it and stops when that component's object is
// deactivated or destroyed (its frame is freed; locals are destroyed). Each wait names its clock.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/compat.h"
#include "engine/scene/handle.h"

namespace eng {

class Component;

enum class WaitKind { None, Scaled, Realtime, Frames, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;               // Scaled / Realtime: the clock value to wake at
        uint64_t untilFrame = 0;          // Frames: the frame to wake at
        std::shared_ptr<bool> childDone;  // Child: set when the awaited routine ends
        std::shared_ptr<bool> selfDone = std::make_shared<bool>(false);

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // `co_await otherRoutine();` runs it as a child (same owner) and resumes when it ends.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Awaitables.
struct WaitSeconds {
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return seconds <= 0.0f && !realtime; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(float scaledSeconds) { return {scaledSeconds, false}; }
inline WaitSeconds waitRealtime(float realSeconds) { return {realSeconds, true}; }
inline NextFrame nextFrame() { return {}; }

// Identifies a started routine, to stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const { return done_ && !*done_; }

private:
    friend class RoutineRunner;
    std::shared_ptr<bool> done_;
    uint64_t id_ = 0;
};

// Owns every running routine; the frame loop resumes those due.
class RoutineRunner {
public:
    ~RoutineRunner();
    RoutineHandle start(Component& owner, Routine routine);
    void stop(const RoutineHandle& handle);
    void stopAll(const Component& owner);
    // Resumes routines whose wait is over. Routines started meanwhile run their first step now.
    void runDue(double scaledNow, double realNow, uint64_t frame);
    size_t runningCount() const;
    void clear();

    // The runner the currently resuming routine belongs to (for child routines).
    static RoutineRunner* current();

private:
    struct Entry {
        uint64_t id;
        Routine::Handle h;
        Ref<Component> owner;
        const Component* ownerKey;
        bool finished = false;
        int onStack = 0;             // >0 while its frame is running; it cannot be freed then
        bool stopRequested = false;  // stopped while running: freed when it suspends
    };
    void resumeEntry(Entry& e);
    void adopt(Routine::Handle child, Entry& parentEntry);
    bool due(const Entry& e, double scaledNow, double realNow, uint64_t frame) const;
    void finish(Entry& e);
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> added_;
    uint64_t nextId_ = 1;
    Entry* resuming_ = nullptr;
    friend class Routine;
};

}  // namespace eng
