#pragma once
// A request from outside to end the program (SIGINT, SIGTERM). The signal handler only sets a
// flag; the frame loop polls it, and blocking work that may take seconds (a download, a read of
// standard input) watches it so that the program quits promptly instead of after a time-out.
#include <atomic>

namespace eng {

class StopRequest {
public:
    // Installs the handlers for SIGINT and SIGTERM. They interrupt blocking system calls (no
    // SA_RESTART), so a read waiting for input returns and sees the flag.
    static void installSignalHandlers();
    static bool requested() { return flag().load(std::memory_order_relaxed); }
    // For HttpOptions::stop and the like; lives for the whole process.
    static const std::atomic<bool>& flag();
    // What the signal handlers do; tests call it too.
    static void request();
    static void reset();
};

}  // namespace eng
