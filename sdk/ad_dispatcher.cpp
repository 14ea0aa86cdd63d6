#include "sdk/ad_dispatcher.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/log.h"

namespace sdk {

AdDispatcher::AdDispatcher(std::shared_ptr<AdClock> clock) : clock_(std::move(clock)) {
    worker_ = std::thread([this] { run(); });
}

AdDispatcher::~AdDispatcher() { stop(); }

void AdDispatcher::post(double delaySeconds, std::function<void()> fn) {
    const double due = clock_->now() + std::max(0.0, delaySeconds);
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.emplace(std::make_pair(due, nextSeq_++), std::move(fn));
    }
    wakeWorker_.notify_all();
}

void AdDispatcher::wake() { wakeWorker_.notify_all(); }

bool AdDispatcher::wakeIfDue() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.empty() || queue_.begin()->first.first > clock_->now()) return false;
    }
    wakeWorker_.notify_all();
    return true;
}

bool AdDispatcher::dueWorkLocked(double now) const {
    return running_ || (!queue_.empty() && queue_.begin()->first.first <= now);
}

void AdDispatcher::waitIdle() {
    std::unique_lock lock(mutex_);
    // The clock is read under the lock each time round, so a callback posting more due work is
    // waited for as well. Bounded so that a wedged callback cannot hang a caller for ever.
    idle_.wait_for(lock, std::chrono::seconds(10), [&] { return stopping_ || !dueWorkLocked(clock_->now()); });
}

void AdDispatcher::stop() {
    decltype(queue_) dropped;  // destroyed outside the lock: a callback may own what it touches
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !worker_.joinable()) return;
        stopping_ = true;
        dropped.swap(queue_);
    }
    wakeWorker_.notify_all();
    idle_.notify_all();
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

size_t AdDispatcher::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void AdDispatcher::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const double now = clock_->now();
        if (!queue_.empty() && queue_.begin()->first.first <= now) {
            auto node = queue_.extract(queue_.begin());
            running_ = true;
            lock.unlock();
            try {
                node.mapped()();
            } catch (const std::exception& e) {
                eng::log(std::string("Ads: a callback failed: ") + e.what());
            } catch (...) {
                eng::log("Ads: a callback failed");
            }
            lock.lock();
            running_ = false;
            idle_.notify_all();
            continue;
        }
        idle_.notify_all();
        // Sleep until the next callback is due; a manual clock wakes us through wake(), and the
        // cap keeps a clock that moves without telling us from stalling delivery.
        double sleepFor = 0.02;
        if (!queue_.empty()) sleepFor = std::min(sleepFor, queue_.begin()->first.first - now);
        wakeWorker_.wait_for(lock, std::chrono::duration<double>(std::max(sleepFor, 0.0005)));
    }
    idle_.notify_all();
}

}  // namespace sdk
