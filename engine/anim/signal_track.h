#pragma once
// SignalTrack: things that happen at moments of a timeline — a sound, a call of an operation by
// name on a component — each fired once when playback passes its time. Playback from the start
// fires the signals at 0; every lap of a looping timeline fires them again; a jump with
// Timeline::setTime fires nothing it skips over. A signal whose component has gone is skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/timeline_track.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {

class SignalTrack : public TimelineTrack {
public:
    // Runs `action` when playback passes `at` seconds.
    SignalTrack& addSignal(double at, std::function<void()> action);
    // Calls `target`'s operation `op` by name (as a button or a deferred call would) at `at`
    // seconds. A name that is not an operation of `target` is reported now, where it is written.
    SignalTrack& addOperation(double at, Component& target, const std::string& op, OpArg arg = {});

    size_t size() const { return signals_.size(); }

    double end() const override;
    void begin() override;
    void evaluate(double t) override;
    void seek(double t) override;
    void wrapped(double lapEnd) override;
    std::unique_ptr<TimelineTrack> clone() const override { return std::make_unique<SignalTrack>(*this); }

private:
    struct Signal {
        double at;
        std::function<void()> action;
        Ref<Component> target;  // set for operations; the signal is skipped once it has gone
        bool hasTarget = false;
        std::string op;
        OpArg arg;
    };
    std::vector<Signal> signals_;
    // The time evaluated last: signals after it and up to the next evaluated time fire.
    double last_ = 0.0;
    bool fresh_ = true;  // nothing evaluated since the start or a lap: signals at `last_` fire too
};

}  // namespace eng
