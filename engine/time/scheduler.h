#pragma once
// Deferred and repeating calls of a component's operations by name, in scaled time.
// A call is dropped when its component is destroyed.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/scene/handle.h"

namespace eng {

class Component;

class Scheduler {
public:
    // Calls `op` on `target` once `delay` scaled seconds from `now` have passed; with rate > 0,
    // again every `rate` seconds until cancelled.
    void schedule(Component& target, const std::string& op, double now, float delay, float rate);
    void cancel(const Component& target, const std::string& op);
    void cancelAll(const Component& target);
    bool isScheduled(const Component& target, const std::string& op) const;
    // Runs every call due at scaled time `now`, in due order. Calls scheduled while running wait
    // for the next frame.
    void runDue(double now);
    size_t pendingCount() const { return calls_.size(); }
    void clear() { calls_.clear(); }

private:
    struct Call {
        Ref<Component> target;
        std::string op;
        float rate;
    };
    // Ordered by due time, then by scheduling order.
    std::map<std::pair<double, uint64_t>, Call> calls_;
    uint64_t nextSeq_ = 0;
};

}  // namespace eng
