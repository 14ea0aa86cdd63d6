/*
 * Records progression events twice under one mutex: as a JSON array for the run, and as text lines
 * waiting to be appended to a queue file. Adding an event before initialisation only stores it;
 * initialisation sets the path and flushes the backlog, and from then on each added event triggers
 * a flush of whatever is pending. Lines that cannot be written stay pending, unless the path holds
 * something other than a regular file, which stops queueing until a reset.
 */
#include "sdk/analytics_sdk.h"

#include <cstdio>

#include "engine/platform/log.h"
#include "engine/platform/regular_file.h"
#include "engine/scene/engine.h"

namespace sdk {

const char* progressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}

AnalyticsSdk& AnalyticsSdk::instance() {
    static AnalyticsSdk sdk;
    return sdk;
}

void AnalyticsSdk::initialize(const std::string& queueFilePath) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queuePath_ = queueFilePath;
        initialized_ = true;
        flushLocked();
    }
    eng::log("Analytics: initialised, queue file " + queueFilePath);
    // Registered after the lock is released; the callback takes the same non-recursive mutex
    // through events().
    if (auto* e = eng::Engine::current()) e->automation().registerDumpMember("analytics", [this] { return events(); });
}

bool AnalyticsSdk::initialized() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialized_;
}

void AnalyticsSdk::addProgressionEvent(ProgressionStatus status, const std::string& name) { add(status, {name}); }

void AnalyticsSdk::addProgressionEvent(ProgressionStatus status, const std::string& name, const std::string& name2) {
    add(status, {name, name2});
}

void AnalyticsSdk::add(ProgressionStatus status, std::vector<std::string> names) {
    // Status first in the queue file, as a person reading it expects.
    nlohmann::ordered_json event = {{"status", progressionStatusName(status)}, {"names", names}};
    std::lock_guard<std::mutex> lock(mutex_);
    std::string line = event.dump();
    // Parsing the line back gives a plain json value, whose keys sort by name, so the dump shows
    // "names" before "status".
    events_.push_back(nlohmann::json::parse(line));
    if (queueRefused_) return;
    pendingLines_.push_back(std::move(line));
    if (initialized_) flushLocked();
}

// The caller must hold mutex_.
void AnalyticsSdk::flushLocked() {
    if (pendingLines_.empty() || queuePath_.empty()) return;
    std::string error;
    bool notRegular = false;
    FILE* f = eng::openRegularFileForWriting(queuePath_, eng::WriteMode::Append, error, &notRegular);
    // Retrying would not help here, so the backlog is dropped and add() stops queueing, though it
    // still records events for the dump.
    if (f == nullptr && notRegular) {
        eng::log("Analytics: the queue file " + queuePath_ + " " + error + "; events are not queued this run");
        queueRefused_ = true;
        pendingLines_.clear();
        return;
    }
    if (!f) {
        eng::log("Analytics: the queue file " + queuePath_ + " " + error + "; " + std::to_string(pendingLines_.size()) +
                 " event(s) kept for the next try");
        return;
    }
    // Drop only the lines that went out whole, so a failed write neither loses nor repeats events.
    size_t written = 0;
    for (const auto& line : pendingLines_) {
        if (std::fputs(line.c_str(), f) < 0 || std::fputc('\n', f) == EOF) break;
        ++written;
    }
    bool closed = std::fclose(f) == 0;
    // With three lines pending and the second failing, written is 1: the first is erased and two
    // stay. Buffered output can still fail at fclose, so a failed close erases nothing.
    if (closed) pendingLines_.erase(pendingLines_.begin(), pendingLines_.begin() + static_cast<long>(written));
    if (!closed || !pendingLines_.empty())
        eng::log("Analytics: writing the queue file " + queuePath_ + " failed; " +
                 std::to_string(pendingLines_.size()) + " event(s) kept for the next try");
}

nlohmann::json AnalyticsSdk::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

size_t AnalyticsSdk::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pendingLines_.size();
}

void AnalyticsSdk::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    initialized_ = false;
    queuePath_.clear();
    queueRefused_ = false;
    // An explicit empty array makes events() return [] rather than null.
    events_ = nlohmann::json::array();
    pendingLines_.clear();
}

}  // namespace sdk
