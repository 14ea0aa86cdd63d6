#pragma once
// The stand-ins' worker thread. Advert networks answer on a thread of their own after a network
// round trip; this one delivers each posted callback once its latency has passed on the AdClock,
// in due order. Whoever receives a callback must hop to the main thread before touching game state.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "sdk/ad_clock.h"

namespace sdk {

class AdDispatcher {
public:
    explicit AdDispatcher(std::shared_ptr<AdClock> clock);
    ~AdDispatcher();
    AdDispatcher(const AdDispatcher&) = delete;
    AdDispatcher& operator=(const AdDispatcher&) = delete;

    // Runs `fn` on the worker thread `delaySeconds` from now (clock seconds). Safe from any thread.
    void post(double delaySeconds, std::function<void()> fn);
    // Blocks until nothing that is due now is waiting or running (tests: after advancing a
    // manual clock). Callbacks that post more due work are waited for too.
    void waitIdle();
    // Wakes the worker so it re-reads the clock (a manual clock moved).
    void wake();
    // Wakes the worker only when a callback has fallen due by the clock's time, so a frame with
    // nothing due costs no thread wake-up. true when it woke the worker.
    bool wakeIfDue();
    // Stops the worker; callbacks not yet delivered are dropped.
    void stop();
    size_t pending() const;

private:
    void run();
    bool dueWorkLocked(double now) const;

    std::shared_ptr<AdClock> clock_;
    mutable std::mutex mutex_;
    std::condition_variable wakeWorker_;
    std::condition_variable idle_;
    std::map<std::pair<double, uint64_t>, std::function<void()>> queue_;
    uint64_t nextSeq_ = 0;
    bool running_ = false;  // a callback is being delivered
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace sdk
