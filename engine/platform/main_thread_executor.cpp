/*
 * Collects tasks under a mutex and runs them in batches on the thread that calls drain().
 */
#include "engine/platform/main_thread_executor.h"

#include <exception>
#include <string>

#include "engine/platform/log.h"

namespace eng {

void MainThreadExecutor::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadExecutor::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets the tasks run unlocked, so a task may itself call post();
        // that work lands in the next batch.
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            log(std::string("Main-thread task failed: ") + e.what());
        } catch (...) {
            log("Main-thread task failed: unknown exception");
        }
    }
    return batch.size();
}

size_t MainThreadExecutor::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace eng
