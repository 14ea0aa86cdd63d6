#pragma once
// LegacyAnimation: plays named keyframed clips (AnimationClip) on the object's own transform and
// its descendants. One clip plays at a time; play() starts the default clip (the first added,
// unless set). A disabled player does not advance and does not touch the transforms, but keeps
// its place: enabled again, it carries on. Runs on scaled game time.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace eng {

class LegacyAnimation : public Component {
    ENG_COMPONENT(LegacyAnimation)
public:
    LegacyAnimation() = default;
    // A copy has the same clips and default, not playing; it animates its own descendants.
    LegacyAnimation(const LegacyAnimation& other);

    // Adds (or replaces, by name) a clip; the first becomes the default.
    void addClip(AnimationClip clip);
    void addClip(std::shared_ptr<const AnimationClip> clip);
    bool hasClip(const std::string& name) const { return clips_.count(name) != 0; }
    const AnimationClip* clip(const std::string& name) const;
    void setDefaultClip(const std::string& name);
    const std::string& defaultClip() const { return default_; }
    // Plays the default clip when the component is enabled (or its object activated).
    bool playAutomatically = false;
    // Multiplies the clip clock.
    float speed = 1.0f;

    // Starts the default clip from its beginning; false (logged) when there is none.
    bool play();
    // Starts the named clip from its beginning; false (logged) when there is no such clip.
    bool play(const std::string& name);
    // Stops; the transforms stay where the clip left them.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(const std::string& name) const { return playing_ && current_ == name; }
    const std::string& currentClip() const { return current_; }
    // Seconds the current clip has played.
    float elapsed() const { return elapsed_; }

    // Advances by `dt` seconds and poses the targets; update() calls it with scaled delta time.
    void advance(float dt);
    void update() override;
    void onEnable() override;

private:
    void resolveTargets();
    void sample();
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::string default_;
    std::string current_;
    std::shared_ptr<const AnimationClip> playingClip_;
    std::vector<Ref<GameObject>> targets_;  // one per track of the playing clip
    std::set<std::string> missingLogged_;
    float elapsed_ = 0.0f;
    bool playing_ = false;
};

}  // namespace eng
