/*
 * Starting a clip looks it up by name, resolves the path of each track to an object once, and
 * shows the first frame if the component is active. From then on, advancing moves a clock,
 * converts it to clip time and applies the tracks to the cached objects. Tracks and targets are
 * paired by index, so the targets are rebuilt at each start. The playing clip is held apart from
 * the map, so replacing a clip of that name leaves the current playback on the old one.
 */
#include "engine/anim/legacy_animation.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace eng {

// Playback state and targets keep their defaults, because the source's targets lie below the
// source's object; the copy resolves its own when played.
LegacyAnimation::LegacyAnimation(const LegacyAnimation& other)
    : Component(other),
      playAutomatically(other.playAutomatically),
      speed(other.speed),
      clips_(other.clips_),
      default_(other.default_) {}

void LegacyAnimation::addClip(AnimationClip clip) { addClip(std::make_shared<const AnimationClip>(std::move(clip))); }

void LegacyAnimation::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    if (default_.empty()) default_ = clip->name();
    clips_[clip->name()] = std::move(clip);
}

const AnimationClip* LegacyAnimation::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

void LegacyAnimation::setDefaultClip(const std::string& name) {
    if (!hasClip(name))
        log("[Animation] " + gameObject().name() + ": default clip '" + name + "' is not one of its clips");
    // The name is kept even when unknown, so a clip added under it later will be found; until then
    // play() logs and returns false.
    default_ = name;
}

bool LegacyAnimation::play() {
    if (default_.empty()) {
        log("[Animation] " + gameObject().name() + ": play() with no default clip");
        return false;
    }
    return play(default_);
}

bool LegacyAnimation::play(const std::string& name) {
    auto it = clips_.find(name);
    // Leaving before any member changes lets a clip that is already playing carry on after a
    // failed request.
    if (it == clips_.end()) {
        log("[Animation] " + gameObject().name() + ": no clip '" + name + "'");
        return false;
    }
    playingClip_ = it->second;
    current_ = name;
    elapsed_ = 0.0f;
    playing_ = true;
    resolveTargets();
    if (isActiveAndEnabled()) sample();  // the first frame shows at once
    return true;
}

void LegacyAnimation::stop() { playing_ = false; }

void LegacyAnimation::resolveTargets() {
    targets_.clear();
    for (const AnimationClip::Track& tr : playingClip_->tracks()) {
        GameObject* go = tr.path.empty() ? &gameObject() : gameObject().find(tr.path);
        // insert() reports true only for a new entry, so a missing path is logged once per clip
        // name, not at each start.
        if (!go && missingLogged_.insert(playingClip_->name() + "/" + tr.path).second)
            log("[Animation] " + gameObject().name() + ": clip '" + playingClip_->name() + "' animates '" + tr.path +
                "', which is not below it");
        // A missing object is stored as an empty entry too; skipping it would shift the later
        // targets onto the wrong tracks.
        targets_.emplace_back(go);
    }
}

void LegacyAnimation::sample() {
    const float t = playingClip_->clipTime(elapsed_);
    const auto& tracks = playingClip_->tracks();
    for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i)
        if (GameObject* go = targets_[i].get()) playingClip_->apply(tracks[i], go->transform(), t);
}

void LegacyAnimation::advance(float dt) {
    if (!playing_ || !playingClip_) return;
    // A negative step or speed counts as zero, so the clock never runs backwards. A dt of 0.02 at
    // speed 0.5 adds 0.01.
    elapsed_ += std::max(dt, 0.0f) * std::max(speed, 0.0f);
    sample();
    // Checked after sampling, so the final pose is applied before playback ends.
    if (playingClip_->finished(elapsed_)) playing_ = false;
}

void LegacyAnimation::update() { advance(time().deltaTime); }

void LegacyAnimation::onEnable() {
    // A clip interrupted by disabling is still marked as playing and resumes; one that finished or
    // was stopped starts again.
    if (playAutomatically && !playing_) play();
}

}  // namespace eng
