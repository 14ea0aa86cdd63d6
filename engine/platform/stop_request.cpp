/*
 * Turns SIGINT and SIGTERM into one process-wide flag that stays set until reset() clears it.
 */
#include "engine/platform/stop_request.h"

#include <signal.h>

namespace eng {
namespace {

// A lock-free atomic may be written from a signal handler.
std::atomic<bool> g_stop{false};
// Fails the build where the atomic would need a lock: a handler that interrupts the lock's holder
// could wait for it forever.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onStopSignal(int) { g_stop.store(true, std::memory_order_relaxed); }

}  // namespace

void StopRequest::installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

const std::atomic<bool>& StopRequest::flag() { return g_stop; }
void StopRequest::request() { g_stop.store(true, std::memory_order_relaxed); }
void StopRequest::reset() { g_stop.store(false, std::memory_order_relaxed); }

}  // namespace eng
