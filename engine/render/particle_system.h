#pragma once
// Particle effects (blood, smoke, sparks): particles emitted in a burst and/or at a rate from the
// object's position, in a cone around its up axis, living for a while and changing size and
// colour over their life. Simulated in the frame update (scaled time), so play/stop/isPlaying
// behave the same headless; drawn as camera-facing billboards.
#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "engine/render/instance_list.h"
#include "engine/render/ui_draw_list.h"
#include "engine/scene/component.h"

namespace eng {

class ParticleSystem : public Component, public InstanceList<ParticleSystem> {
    ENG_COMPONENT(ParticleSystem)
public:
    struct Particle {
        glm::vec3 position;  // world
        glm::vec3 velocity;  // metres per second
        float age;           // seconds
        float lifetime;      // seconds
    };

    // --- emission ---
    float duration = 1.0f;      // seconds of one cycle
    bool looping = false;       // start a new cycle (and burst) when one ends
    bool playOnAwake = true;    // play whenever the object becomes active
    int burstCount = 20;        // particles at the start of each cycle
    float rateOverTime = 0.0f;  // particles per second during a cycle
    int maxParticles = 1000;
    // --- each particle ---
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 3.0f;     // metres per second
    float spreadAngle = 25.0f;   // degrees from the object's up axis (0: a straight jet, 180: all round)
    float gravity = 0.0f;        // metres per second², pulling down
    float startSize = 0.2f;      // metres across
    float endSize = 0.2f;
    glm::vec4 startColor{1.0f};  // colour over life: start → end
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    TextureId texture = 0;  // 0: a soft round dot
    uint32_t seed = 1;      // same seed, same effect

    void play();
    // Stops emitting; isPlaying() turns false at once. Live particles finish their life unless
    // `clear` removes them.
    void stop(bool clear = false);
    // From play() until stop(), or until a one-shot cycle has ended and its particles died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    glm::vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    // Advances by `dt` seconds; the frame update calls it with the scaled delta time.
    void simulate(float dt);

    void onEnable() override;
    void update() override;

private:
    void emit(int count);

    std::vector<Particle> particles_;
    std::mt19937 rng_{1};
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace eng
