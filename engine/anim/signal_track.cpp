/*
 * Each evaluation fires the signals between the last evaluated time and the new one. The window
 * leaves out its start and includes its end, except right after begin(), when the start counts
 * too. Seeking moves the start without firing anything.
 */
#include "engine/anim/signal_track.h"

#include <algorithm>

namespace eng {

// Playback begins at 0, so a negative time would never fall inside a window; it is raised to 0.
SignalTrack& SignalTrack::addSignal(double at, std::function<void()> action) {
    signals_.push_back({std::max(at, 0.0), std::move(action), {}, false, {}, {}});
    return *this;
}

SignalTrack& SignalTrack::addOperation(double at, Component& target, const std::string& op, OpArg arg) {
    if (!target.checkOperation(op, std::string(target.typeName()) + "." + op + " (timeline signal)")) return *this;
    signals_.push_back({std::max(at, 0.0), {}, Ref<Component>(&target), true, op, arg});
    return *this;
}

double SignalTrack::end() const {
    double e = 0.0;
    for (const Signal& s : signals_) e = std::max(e, s.at);
    return e;
}

void SignalTrack::begin() {
    last_ = 0.0;
    fresh_ = true;
}

void SignalTrack::seek(double t) {
    last_ = t;
    fresh_ = false;
}

void SignalTrack::wrapped(double lapEnd) {
    // Fires what is left of the lap, including a signal exactly at its end, before begin() reopens
    // the window at 0.
    evaluate(lapEnd);
    begin();
}

void SignalTrack::evaluate(double t) {
    if (t < last_) {
        // Played backwards (a jump set it back): nothing fires, it goes on from here.
        last_ = t;
        fresh_ = false;
        return;
    }
    const double from = last_;
    const bool inclusive = fresh_;
    // Updated before any action runs, so an action that seeks or restarts the track does not have
    // its change overwritten.
    last_ = t;
    fresh_ = false;
    // Copies, in time order: an action may add signals or stop the timeline.
    std::vector<Signal> due;
    // Going from 1.0 to 1.5 fires a signal at 1.5 but not one at 1.0, which the previous step
    // already covered.
    for (const Signal& s : signals_)
        if ((s.at > from || (inclusive && s.at == from)) && s.at <= t) due.push_back(s);
    std::stable_sort(due.begin(), due.end(), [](const Signal& a, const Signal& b) { return a.at < b.at; });
    for (Signal& s : due) {
        if (!s.hasTarget) {
            if (s.action) s.action();
        } else if (Component* c = s.target.get()) {
            c->callOperation(s.op, s.arg);
        }
    }
}

}  // namespace eng
