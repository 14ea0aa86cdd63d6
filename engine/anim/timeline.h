#pragma once
// Timeline: a cutscene director. It has a duration and tracks (objects switched on for intervals,
// a camera moved along key poses). It starts playing from the beginning when its object becomes
// active (or the component enabled), advances on scaled game time, and at the end stops (wrap
// None), holds the last frame (Hold) or starts over (Loop). Deactivating it stops playback; the
// tracks then restore what they changed, as their post-playback settings say. Whoever started it
// can be told when it reaches its end (setOnFinished).
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/activation_track.h"
#include "engine/anim/camera_track.h"
#include "engine/anim/signal_track.h"
#include "engine/anim/timeline_track.h"
#include "engine/scene/component.h"

namespace eng {

enum class TimelineState { Stopped, Playing, Paused };
enum class TimelineWrap { None, Hold, Loop };

class Timeline : public Component {
    ENG_COMPONENT(Timeline)
public:
    Timeline() = default;
    // A copy has copies of the tracks (driving the same objects) and is stopped.
    Timeline(const Timeline& other);

    ActivationTrack& addActivationTrack(GameObject& target);
    CameraTrack& addCameraTrack(GameObject& camera, Interpolation interpolation = Interpolation::Smooth);
    SignalTrack& addSignalTrack();
    const std::vector<std::unique_ptr<TimelineTrack>>& tracks() const { return tracks_; }

    // Seconds: the one set, else where the last track ends.
    double duration() const;
    // A negative value goes back to "where the last track ends".
    void setDuration(double seconds) { duration_ = seconds; }

    TimelineWrap wrapMode = TimelineWrap::None;
    bool playOnAwake = true;

    // Called when playback reaches the end: once when it stops there (None) or starts holding the
    // last frame (Hold), at the end of every lap (Loop). Not called when playback is stopped early
    // (stop(), the object deactivated). It may stop, replay or deactivate the timeline. A copy
    // keeps it.
    void setOnFinished(std::function<void()> notice) { onFinished_ = std::move(notice); }

    // Plays from the beginning.
    void play();
    // Stops, rewinding to 0.
    void stop();
    void pause();
    void resume();
    TimelineState state() const { return state_; }
    // Seconds into the timeline.
    double time() const { return time_; }
    // Jumps to `seconds` (clamped to 0..duration) and shows it.
    void setTime(double seconds);

    // Advances by `dt` seconds; update() calls it with the frame's scaled delta time.
    void advance(double dt);
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    void evaluate();
    void notifyFinished();
    std::vector<std::unique_ptr<TimelineTrack>> tracks_;
    double duration_ = -1.0;
    double time_ = 0.0;
    TimelineState state_ = TimelineState::Stopped;
    bool holding_ = false;  // Hold reached the end: told once
    unsigned plays_ = 0;    // play() calls, to tell a notice that replayed
    std::function<void()> onFinished_;
};

}  // namespace eng
