/*
 * Switches a target object on and off from a list of time intervals: begin() records the object's
 * own active state, evaluate() overwrites it, and finish() decides what is left behind.
 */
#include "engine/anim/activation_track.h"

#include <algorithm>

namespace eng {

ActivationTrack& ActivationTrack::addClip(double start, double end) {
    // Reversed bounds are put in order, so 5 to 2 is stored as 2 to 5; activeAt() could not match
    // the reversed pair at any time.
    if (end < start) std::swap(start, end);
    clips_.emplace_back(start, end);
    return *this;
}

bool ActivationTrack::activeAt(double t) const {
    return std::any_of(clips_.begin(), clips_.end(), [t](auto& c) { return t >= c.first && t < c.second; });
}

double ActivationTrack::end() const {
    double e = 0.0;
    for (auto& c : clips_) e = std::max(e, c.second);
    return e;
}

void ActivationTrack::begin() {
    if (GameObject* go = target_.get()) wasActive_ = go->activeSelf();
    begun_ = true;
}

void ActivationTrack::evaluate(double t) {
    if (GameObject* go = target_.get()) go->setActive(activeAt(t));
}

void ActivationTrack::finish() {
    GameObject* go = target_.get();
    // begun_ makes a second finish() do nothing, so a state set on the object after playback is
    // not overwritten.
    if (!go || !begun_) return;
    begun_ = false;
    switch (postPlayback) {
        case PostPlayback::Revert:
            go->setActive(wasActive_);
            break;
        case PostPlayback::Active:
            go->setActive(true);
            break;
        case PostPlayback::Inactive:
            go->setActive(false);
            break;
        case PostPlayback::LeaveAsIs:
            break;
    }
}

}  // namespace eng
