#pragma once
// AnimationClip: keyframed local position, rotation and scale of objects under the one that plays
// it, each addressed by a path relative to that object ("" is the object itself, "Lid/Handle" a
// grandchild). Values between keys are interpolated linearly; rotations given as Euler angles are
// interpolated angle by angle (so a key at 0° and one at 360° make a full turn), quaternion keys
// take the shortest way. Times in seconds.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace eng {

class Transform;

enum class WrapMode {
    Once,          // plays to the end, holds the last frame and stops
    Loop,          // starts over at the end
    PingPong,      // runs forwards and backwards
    ClampForever,  // holds the last frame and keeps playing
};

class AnimationClip {
public:
    template <class T>
    struct Key {
        float time;
        T value;
    };
    struct Track {
        std::string path;
        std::vector<Key<glm::vec3>> position;
        std::vector<Key<glm::vec3>> eulerRotation;  // degrees
        std::vector<Key<glm::quat>> rotation;
        std::vector<Key<glm::vec3>> scale;
    };

    explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once) : name_(std::move(name)), wrap_(wrap) {}

    const std::string& name() const { return name_; }
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; }
    // The time of the last key.
    float length() const { return length_; }

    AnimationClip& positionKey(const std::string& path, float time, glm::vec3 localPosition);
    // A track's rotation keys must be all Euler or all quaternion; mixing them is refused (logged).
    AnimationClip& rotationKey(const std::string& path, float time, glm::vec3 localEulerDegrees);
    AnimationClip& rotationKey(const std::string& path, float time, glm::quat localRotation);
    AnimationClip& scaleKey(const std::string& path, float time, glm::vec3 localScale);

    const std::vector<Track>& tracks() const { return tracks_; }
    // The clip time shown after playing for `elapsed` seconds, by the wrap mode.
    float clipTime(float elapsed) const;
    // Whether a clip played for `elapsed` seconds has ended (only Once ends).
    bool finished(float elapsed) const { return wrap_ == WrapMode::Once && elapsed >= length_; }
    // Poses `target` as track `track` has it at clip time `t`.
    void apply(const Track& track, Transform& target, float t) const;

private:
    Track& track(const std::string& path);
    void extend(float time);
    std::string name_;
    WrapMode wrap_;
    float length_ = 0.0f;
    std::vector<Track> tracks_;
};

}  // namespace eng
