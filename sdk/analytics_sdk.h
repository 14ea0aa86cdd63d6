#pragma once
// Stand-in for the analytics vendor's SDK the phone build links. It takes progression events
// (a status and one or two names), appends each to a queue file as one JSON line and keeps the
// run's events for the state dump's "analytics" member.
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk {

enum class ProgressionStatus { Start, Complete, Fail };
const char* progressionStatusName(ProgressionStatus status);

class AnalyticsSdk {
public:
    // The process-wide SDK, as the vendor's static entry points behave.
    static AnalyticsSdk& instance();

    // Opens the queue file (created when missing, appended to otherwise) and registers the
    // "analytics" dump member with the running engine. Events sent before this wait in memory.
    void initialize(const std::string& queueFilePath);
    bool initialized() const;

    void addProgressionEvent(ProgressionStatus status, const std::string& name);
    void addProgressionEvent(ProgressionStatus status, const std::string& name, const std::string& name2);

    // Every event of this run, in order: {"status": "start", "names": [...]}.
    nlohmann::json events() const;
    // Events not yet written to the queue file (a failed write keeps them for the next try). A
    // link, FIFO or device at the queue's path is never written through: the run goes on without
    // a queue file.
    size_t pendingCount() const;
    // Forgets the run's events and the queue file (a fresh SDK, for tests).
    void reset();

private:
    void add(ProgressionStatus status, std::vector<std::string> names);
    void flushLocked();

    mutable std::mutex mutex_;
    bool initialized_ = false;
    std::string queuePath_;
    bool queueRefused_ = false;  // something other than a regular file stands at the queue's path
    nlohmann::json events_ = nlohmann::json::array();
    std::vector<std::string> pendingLines_;
};

}  // namespace sdk
