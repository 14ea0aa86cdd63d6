/*
 * Drives coroutines from the frame loop: start() runs the first step at once, each co_await
 * records in the promise what to wait for, and runDue() resumes the entries whose wait is over.
 * Awaiting another routine hands its frame to the same runner as a separate entry, linked to the
 * parent by a shared done flag. New entries collect in added_ so that entries_ never grows while
 * it is being walked. finish() is where the runner frees a frame, and it puts that off while the
 * frame is on the call stack.
 */
#include "engine/time/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"

namespace eng {
namespace {
// Set around each resume, so that code inside a routine can find its runner without being passed
// it.
RoutineRunner* g_resumingRunner = nullptr;
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the active exception to learn its type. Once logged it goes no further: the
        // coroutine reaches its final suspend and counts as done, so an awaiting parent carries
        // on.
        throw;
    } catch (const std::exception& e) {
        log(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        log("Exception in routine: unknown");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // Destroying the old frame also runs the destructors of its locals.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::await_suspend(Handle parent) {
    RoutineRunner* runner = RoutineRunner::current();
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    // Copied before release() empties h_. The shared flag outlives the child's frame, so the
    // parent can still read it after the child is freed.
    p.childDone = h_.promise().selfDone;
    if (runner && runner->resuming_) {
        // The child takes its first step inside this call. Even if it ends there, the parent stays
        // suspended until a later runDue().
        runner->adopt(release(), *runner->resuming_);
    } else {
        // Not inside a runner (should not happen): run the child to completion inline.
        Handle child = release();
        while (!child.done()) child.resume();
        *p.childDone = true;
        child.destroy();
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    Time& t = engine().time();
    if (realtime) {
        p.wait = WaitKind::Realtime;
        p.until = t.unscaledTime + seconds;
    } else {
        p.wait = WaitKind::Scaled;
        // At time 10.0 a wait of 0.5 gives 10.5, and the routine resumes in the first pass at or
        // after that.
        p.until = t.time + seconds;
    }
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::Frames;
    p.untilFrame = engine().time().frameCount + 1;
}

RoutineRunner::~RoutineRunner() { clear(); }

RoutineRunner* RoutineRunner::current() { return g_resumingRunner; }

RoutineHandle RoutineRunner::start(Component& owner, Routine routine) {
    RoutineHandle handle;
    // An empty routine yields a default handle, whose running() is false.
    if (!routine.valid()) return handle;
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->h = routine.release();
    e->owner = Ref<Component>(&owner);
    e->ownerKey = &owner;
    // The handle shares the done flag instead of pointing at the entry, so it stays valid after
    // the entry is erased.
    handle.done_ = e->h.promise().selfDone;
    handle.id_ = e->id;
    // The first step runs at once, as a routine's opening lines do.
    Entry* raw = e.get();
    added_.push_back(std::move(e));
    // Saved and restored because start() may be called from within another routine's step.
    RoutineRunner* prevRunner = g_resumingRunner;
    g_resumingRunner = this;
    resumeEntry(*raw);
    g_resumingRunner = prevRunner;
    return handle;
}

void RoutineRunner::adopt(Routine::Handle child, Entry& parentEntry) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->h = child;
    // Sharing the parent's owner lets stopAll() reach the children as well.
    e->owner = parentEntry.owner;
    e->ownerKey = parentEntry.ownerKey;
    Entry* raw = e.get();
    added_.push_back(std::move(e));
    resumeEntry(*raw);
}

void RoutineRunner::resumeEntry(Entry& e) {
    // Steps nest when a routine starts or awaits another, so the outer entry is put back
    // afterwards.
    Entry* prev = resuming_;
    resuming_ = &e;
    ++e.onStack;
    e.h.resume();
    --e.onStack;
    resuming_ = prev;
    // A stop requested during the step takes effect here, once onStack has dropped.
    if (e.stopRequested || e.h.done()) finish(e);
}

void RoutineRunner::finish(Entry& e) {
    if (e.finished) return;
    if (e.onStack > 0) {
        e.stopRequested = true;
        return;
    }
    e.finished = true;
    if (e.h) {
        *e.h.promise().selfDone = true;
        e.h.destroy();
        e.h = {};
    }
}

bool RoutineRunner::due(const Entry& e, double scaledNow, double realNow, uint64_t frame) const {
    auto& p = e.h.promise();
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::Scaled:
            return scaledNow >= p.until;
        case WaitKind::Realtime:
            return realNow >= p.until;
        case WaitKind::Frames:
            return frame >= p.untilFrame;
        case WaitKind::Child:
            return !p.childDone || *p.childDone;
    }
    return true;
}

void RoutineRunner::runDue(double scaledNow, double realNow, uint64_t frame) {
    // Takes in routines started since the last pass before the count n is fixed.
    for (auto& a : added_) entries_.push_back(std::move(a));
    added_.clear();
    RoutineRunner* prevRunner = g_resumingRunner;
    g_resumingRunner = this;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.finished) continue;
        // Checked before due(), so a routine whose owner is gone is freed without running again,
        // even in mid-wait.
        if (!e.owner) {
            finish(e);
            continue;
        }
        if (!due(e, scaledNow, realNow, frame)) continue;
        // Cleared so that an old condition cannot linger; the next co_await sets its own. A
        // suspend that sets none is due again in the next pass.
        e.h.promise().wait = WaitKind::None;
        resumeEntry(e);
    }
    g_resumingRunner = prevRunner;
    // Erased only after the walk, which keeps the indices steady.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->finished; }),
                   entries_.end());
    for (auto& a : added_) entries_.push_back(std::move(a));
    added_.clear();
}

void RoutineRunner::stop(const RoutineHandle& handle) {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e->id == handle.id_) finish(*e);
}

void RoutineRunner::stopAll(const Component& owner) {
    // Compares addresses only and never dereferences the key.
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e->ownerKey == &owner) finish(*e);
}

size_t RoutineRunner::runningCount() const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (!e->finished) ++n;
    return n;
}

void RoutineRunner::clear() {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list) finish(*e);
    entries_.clear();
    added_.clear();
}

}  // namespace eng
