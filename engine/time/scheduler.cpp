/*
 * Holds named calls in a map sorted by due time, so runDue() need only read from the front until
 * it meets a later one. Due calls are first moved out of the map and then made, which lets the
 * operations schedule or cancel freely without upsetting the iteration.
 */
#include "engine/time/scheduler.h"

#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/component.h"

namespace eng {

void Scheduler::schedule(Component& target, const std::string& op, double now, float delay, float rate) {
    // A negative delay counts as zero, so the call is due at once.
    double due = now + (delay > 0.0f ? delay : 0.0f);
    // The sequence number makes each key unique. Two calls due at 5.0 both fit in the map and run
    // in the order they were scheduled.
    calls_.emplace(std::make_pair(due, nextSeq_++), Call{Ref<Component>(&target), op, rate});
}

void Scheduler::cancel(const Component& target, const std::string& op) {
    for (auto it = calls_.begin(); it != calls_.end();)
        it = (it->second.target.raw() == &target && it->second.op == op) ? calls_.erase(it) : std::next(it);
}

void Scheduler::cancelAll(const Component& target) {
    for (auto it = calls_.begin(); it != calls_.end();)
        it = it->second.target.raw() == &target ? calls_.erase(it) : std::next(it);
}

bool Scheduler::isScheduled(const Component& target, const std::string& op) const {
    for (auto& [key, call] : calls_)
        if (call.target.get() == &target && call.op == op) return true;
    return false;
}

void Scheduler::runDue(double now) {
    // Only calls scheduled before this run are considered; new ones wait for the next frame.
    const uint64_t seqLimit = nextSeq_;
    std::vector<std::pair<std::pair<double, uint64_t>, Call>> due;
    for (auto it = calls_.begin(); it != calls_.end() && it->first.first <= now;) {
        if (it->first.second < seqLimit) {
            due.emplace_back(it->first, std::move(it->second));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, call] : due) {
        Component* c = call.target.get();
        // Looked up at the call's turn, since an earlier operation in this batch may have
        // destroyed the target.
        if (!c) continue;  // destroyed: the call dies with it
        if (call.rate > 0.0f) {
            // Re-arm before calling, so the operation may cancel itself.
            double next = key.first + call.rate;
            // Due at 10.0 with rate 0.5 and now 10.1, the next call is at 10.5, so small delays do
            // not add up. With now 12.0 it is at 12.5, and the missed repeats are dropped rather
            // than made in a burst.
            if (next <= now) next = now + call.rate;
            calls_.emplace(std::make_pair(next, nextSeq_++), Call{call.target, call.op, call.rate});
        }
        c->callOperation(call.op);
    }
}

}  // namespace eng
