/*
 * Runs an effect on the CPU: play() seeds the generator, restarts the cycle and fires a burst,
 * then each simulate() call moves the live particles, drops the expired ones and emits what the
 * rate has earned. While emitting_ is set new particles may come; playing_ outlasts it until a
 * one-shot's last particle dies. stop() clears both flags, yet simulate() still ages whatever is
 * left.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/time/random.h"

namespace eng {

void ParticleSystem::play() {
    // The effect's own seed and the run's: the same effect each time it plays in a run.
    rng_.seed(static_cast<uint32_t>(seed ^ Random::derivedSeed("particles")));
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    playing_ = emitting_ = true;
    emit(burstCount);
}

void ParticleSystem::stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::update() { simulate(eng::time().deltaTime); }

void ParticleSystem::emit(int count) {
    const glm::vec3 origin = transform().position();
    const glm::vec3 up = glm::normalize(transform().up());
    // Any two axes across `up` to tilt the direction inside the cone.
    const glm::vec3 side =
        glm::normalize(std::abs(up.y) < 0.9f ? glm::cross(up, glm::vec3(0, 1, 0)) : glm::cross(up, glm::vec3(1, 0, 0)));
    const glm::vec3 side2 = glm::cross(up, side);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // Uniform over the spherical cap of half-angle spreadAngle.
        const float cosT = 1 - unit(rng_) * (1 - cosMax);
        const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        const float phi = unit(rng_) * 6.2831853f;
        const glm::vec3 dir = up * cosT + (side * std::cos(phi) + side2 * std::sin(phi)) * sinT;
        // The lifetime floor keeps colorOf() and sizeOf() from dividing by zero.
        particles_.push_back({origin, dir * startSpeed, 0.0f, std::max(startLifetime, 1e-3f)});
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    // Removing the dead before emitting frees their places under maxParticles for this step's new
    // ones.
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
    if (!emitting_) {
        if (playing_ && particles_.empty()) playing_ = false;
        return;
    }
    cycleTime_ += dt;
    // The fraction carries over: at 30 per second and steps of 0.05 s, 1.5 are due, so one is
    // emitted now and two next step.
    rateCarry_ += rateOverTime * dt;
    const int due = int(rateCarry_);
    rateCarry_ -= float(due);
    emit(due);
    if (cycleTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot so that cycles don't drift; a step spanning several cycles still
            // fires one burst.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
            emit(burstCount);
        } else {
            emitting_ = false;
            if (particles_.empty()) playing_ = false;
        }
    }
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startColor + (endColor - startColor) * t;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

}  // namespace eng
