#pragma once
// ActivationTrack: keeps an object active during its clips' intervals and inactive outside them
// while the timeline plays. When playback stops the object is put in its post-playback state.
#include <utility>
#include <vector>

#include "engine/anim/timeline_track.h"
#include "engine/scene/game_object.h"

namespace eng {

enum class PostPlayback {
    Revert,  // back to how it was when playback started
    Active,
    Inactive,
    LeaveAsIs,  // as the last evaluated time left it
};

class ActivationTrack : public TimelineTrack {
public:
    explicit ActivationTrack(GameObject& target) : target_(&target) {}

    // Active from `start` up to, not including, `end` (seconds).
    ActivationTrack& addClip(double start, double end);
    PostPlayback postPlayback = PostPlayback::Revert;

    GameObject* target() const { return target_.get(); }
    bool activeAt(double t) const;

    double end() const override;
    void begin() override;
    void evaluate(double t) override;
    void finish() override;
    std::unique_ptr<TimelineTrack> clone() const override { return std::make_unique<ActivationTrack>(*this); }

private:
    Ref<GameObject> target_;
    std::vector<std::pair<double, double>> clips_;
    bool wasActive_ = false;
    bool begun_ = false;
};

}  // namespace eng
