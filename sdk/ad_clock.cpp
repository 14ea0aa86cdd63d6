#include "sdk/ad_clock.h"

namespace sdk {

double SystemAdClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

AdClock::Utc SystemAdClock::utcNow() const { return std::chrono::system_clock::now(); }

FrameAdClock::FrameAdClock() = default;

// Freshness is about the real world: a process stopped, or a machine asleep, for hours has
// old adverts, however few frames ran meanwhile.
AdClock::Utc FrameAdClock::utcNow() const { return std::chrono::system_clock::now(); }

ManualAdClock::ManualAdClock(Utc start) : start_(start) {}

double ManualAdClock::now() const {
    std::lock_guard lock(mutex_);
    return seconds_;
}

AdClock::Utc ManualAdClock::utcNow() const {
    std::lock_guard lock(mutex_);
    return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(seconds_ + slept_));
}

void ManualAdClock::advance(double seconds) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        seconds_ += seconds;
        wake = onAdvance_;
    }
    if (wake) wake();
}

void ManualAdClock::sleep(double seconds) {
    std::lock_guard lock(mutex_);
    slept_ += seconds;
}

void ManualAdClock::setOnAdvance(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    onAdvance_ = std::move(fn);
}

}  // namespace sdk
