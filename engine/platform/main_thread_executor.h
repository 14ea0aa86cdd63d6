#pragma once
// The queue through which other threads (SDK callbacks, HTTP) hand work to the frame loop.
// post() is safe from any thread; drain() runs on the main thread once a frame, in post order.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadExecutor {
public:
    void post(std::function<void()> work);
    // Runs what was posted before this call; work posted while draining waits for the next frame.
    size_t drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace eng
