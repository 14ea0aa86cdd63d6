#pragma once
// The clocks the advert stand-ins run on: a steady clock for load latencies and the wall clock
// (UTC) that advert freshness is measured against. Tests swap in a ManualAdClock so that four
// hours can pass in a microsecond. Safe to read from any thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace sdk {

class AdClock {
public:
    using Utc = std::chrono::system_clock::time_point;
    virtual ~AdClock() = default;
    // Seconds on a monotonic clock; only differences mean anything.
    virtual double now() const = 0;
    virtual Utc utcNow() const = 0;
};

class SystemAdClock : public AdClock {
public:
    double now() const override;
    Utc utcNow() const override;
};

// The frame loop's real-time clock (the engine's unscaled time), set once a frame. In a run with a
// fixed step it moves by exactly one step a frame, so advert latencies repeat run after run. Its
// UTC is the system's: how old an advert is does not depend on how many frames ran.
class FrameAdClock : public AdClock {
public:
    FrameAdClock();
    double now() const override { return seconds_.load(); }
    Utc utcNow() const override;
    void set(double seconds) { seconds_.store(seconds); }

private:
    std::atomic<double> seconds_{0.0};
};

// A clock that only moves when told to. advance() wakes whoever waits on it (the dispatcher).
class ManualAdClock : public AdClock {
public:
    explicit ManualAdClock(Utc start = Utc{} + std::chrono::hours(24 * 365 * 50));
    double now() const override;
    Utc utcNow() const override;
    void advance(double seconds);
    // The machine slept (or the process was stopped): UTC moves on, the steady clock does not.
    void sleep(double seconds);
    void setOnAdvance(std::function<void()> fn);

private:
    mutable std::mutex mutex_;
    double seconds_ = 0.0;
    double slept_ = 0.0;
    Utc start_;
    std::function<void()> onAdvance_;
};

}  // namespace sdk
