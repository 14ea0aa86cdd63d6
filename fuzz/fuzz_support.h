#pragma once
// Shared by the fuzz targets: a quiet log, and a check that stops the run with a message when an
// invariant does not hold (libFuzzer keeps the input that caused it).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/log.h"

namespace fuzz {

// The log keeps every line in memory and echoes it to standard error; neither helps a fuzz run.
inline void quietLog() {
    eng::Log::setEchoToStderr(false);
    eng::Log::clear();
}

[[noreturn]] inline void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

inline void check(bool ok, const char* what, const std::string& detail = {}) {
    if (!ok) fail(what, detail);
}

}  // namespace fuzz
