/*
 * One clock drives the owned tracks: playing begins them and shows time 0, advancing moves the
 * clock and evaluates them, and stopping finishes them. When the clock reaches the duration, the
 * wrap mode decides what follows. The finish notice may replay or stop the timeline, so it either
 * comes last or is followed by a check of what it changed.
 */
#include "engine/anim/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"

namespace eng {

// Clock, state and play count keep their defaults, so the copy is stopped even when the source is
// playing.
Timeline::Timeline(const Timeline& other)
    : Component(other),
      wrapMode(other.wrapMode),
      playOnAwake(other.playOnAwake),
      duration_(other.duration_),
      onFinished_(other.onFinished_) {
    for (auto& t : other.tracks_) tracks_.push_back(t->clone());
}

ActivationTrack& Timeline::addActivationTrack(GameObject& target) {
    auto t = std::make_unique<ActivationTrack>(target);
    // Taken before the pointer is moved. The track stays at the same heap address when the vector
    // grows, so the returned reference holds as long as the track does.
    ActivationTrack& ref = *t;
    tracks_.push_back(std::move(t));
    return ref;
}

CameraTrack& Timeline::addCameraTrack(GameObject& camera, Interpolation interpolation) {
    auto t = std::make_unique<CameraTrack>(camera, interpolation);
    CameraTrack& ref = *t;
    tracks_.push_back(std::move(t));
    return ref;
}

SignalTrack& Timeline::addSignalTrack() {
    auto t = std::make_unique<SignalTrack>();
    SignalTrack& ref = *t;
    tracks_.push_back(std::move(t));
    return ref;
}

double Timeline::duration() const {
    // Zero counts as a set duration. Otherwise the length is worked out at each call, so keys and
    // signals added later extend it.
    if (duration_ >= 0.0) return duration_;
    double d = 0.0;
    for (auto& t : tracks_) d = std::max(d, t->end());
    return d;
}

void Timeline::evaluate() {
    for (auto& t : tracks_) t->evaluate(time_);
}

void Timeline::play() {
    // Tracks must finish the old run before begin(), or they could remember a state that playback
    // had changed as the one to restore.
    if (state_ != TimelineState::Stopped) stop();
    state_ = TimelineState::Playing;
    time_ = 0.0;
    holding_ = false;
    ++plays_;
    for (auto& t : tracks_) t->begin();
    evaluate();
}

void Timeline::stop() {
    // Keeps finish() to one call per run, for instance when the object is deactivated after
    // playback has ended.
    if (state_ == TimelineState::Stopped) return;
    state_ = TimelineState::Stopped;
    time_ = 0.0;
    for (auto& t : tracks_) t->finish();
}

void Timeline::pause() {
    if (state_ == TimelineState::Playing) state_ = TimelineState::Paused;
}

void Timeline::resume() {
    if (state_ == TimelineState::Paused) state_ = TimelineState::Playing;
}

void Timeline::setTime(double seconds) {
    time_ = std::clamp(seconds, 0.0, duration());
    // Jumping back from a held end lets the notice fire again when the end is next reached.
    if (time_ < duration()) holding_ = false;
    if (state_ == TimelineState::Stopped) return;
    // Every track learns of the jump before evaluation; otherwise signals between the old and new
    // time would fire.
    for (auto& t : tracks_) t->seek(time_);
    evaluate();
}

void Timeline::advance(double dt) {
    if (state_ != TimelineState::Playing) return;
    const double d = duration();
    time_ += std::max(dt, 0.0);
    if (time_ < d) {
        evaluate();
        return;
    }
    switch (wrapMode) {
        case TimelineWrap::None:
            time_ = d;
            evaluate();  // the last frame, then the tracks' post-playback states
            // Stopping comes before the notice, so a notice that calls play() is not stopped
            // straight afterwards.
            stop();
            notifyFinished();
            break;
        case TimelineWrap::Hold:
            time_ = d;
            evaluate();
            // A held timeline stays in the Playing state and comes through here on each advance,
            // so the flag limits the notice to one.
            if (!holding_) {
                holding_ = true;
                notifyFinished();
            }
            break;
        case TimelineWrap::Loop: {
            // The rest of the lap for the tracks that fire on the way, the notice, the next lap.
            for (auto& t : tracks_) t->wrapped(d);
            // A notice that replays leaves the state at Playing, so only the changed count reveals
            // it; going on would overwrite the new run's time.
            const unsigned plays = plays_;
            notifyFinished();
            if (plays != plays_ || state_ != TimelineState::Playing) return;  // the notice took over
            // Carries the overshoot into the next lap: 2.3 s on a 2 s timeline continues at 0.3. A
            // zero duration is handled apart because fmod by zero gives NaN.
            time_ = d > 0.0 ? std::fmod(time_, d) : 0.0;
            evaluate();
            break;
        }
    }
}

void Timeline::notifyFinished() {
    // A copy: the notice may replace itself or destroy this component.
    if (auto notice = onFinished_) notice();
}

void Timeline::update() { advance(eng::time().deltaTime); }

void Timeline::onEnable() {
    if (playOnAwake) play();
}

void Timeline::onDisable() { stop(); }

}  // namespace eng
