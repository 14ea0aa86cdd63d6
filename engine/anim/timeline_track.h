#pragma once
// One track of a Timeline: something driven by the timeline's clock.
#include <memory>

namespace eng {

class TimelineTrack {
public:
    virtual ~TimelineTrack() = default;
    // Seconds at which the track's last clip or key ends.
    virtual double end() const = 0;
    // Playback starts (remember what playback will change).
    virtual void begin() {}
    // Shows the track at timeline time `t` seconds.
    virtual void evaluate(double t) = 0;
    // Playback has stopped.
    virtual void finish() {}
    // Playback jumps to `t` seconds (Timeline::setTime); evaluate(t) follows.
    virtual void seek(double /*t*/) {}
    // A looping timeline has finished a lap `lapEnd` seconds long; evaluate() follows with the
    // time into the next one.
    virtual void wrapped(double /*lapEnd*/) {}
    virtual std::unique_ptr<TimelineTrack> clone() const = 0;
};

}  // namespace eng
