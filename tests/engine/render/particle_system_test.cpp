/*
 * Runs one particle system through engine frames and checks emission, lifetimes, the spread cone,
 * fading and replay. Each test starts with make(), which loads a scene holding the system and
 * leaves it in ps. runSeconds() then steps time, while some checks read the particles straight
 * after a burst, before a frame has run.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scene_helpers.h"

namespace eng {
namespace {

using test::loadTestScene;

class Particles : public ::testing::Test {
protected:
    ParticleSystem& make(std::function<void(ParticleSystem&)> configure) {
        loadTestScene(e, [&](Scene& s) {
            GameObject& go = s.create("Fx");
            go.transform().setPosition({1, 2, 3});
            ps = &go.addComponent<ParticleSystem>();
            // Set before the system awakes, so a burst played on awake already uses these values.
            configure(*ps);
        });
        return *ps;
    }
    void runSeconds(float s) {
        for (int i = 0; i < int(std::lround(s * 60)); ++i) e.runFrame(1.0f / 60);
    }
    Engine e;
    ParticleSystem* ps = nullptr;
};

TEST_F(Particles, BurstPlaysInTheFrameUpdateUntilItsParticlesDie) {
    make([](ParticleSystem& p) {
        p.burstCount = 30;
        p.duration = 0.5f;
        p.startLifetime = 1.0f;
    });
    EXPECT_TRUE(ps->isPlaying());  // played on awake
    EXPECT_EQ(ps->particleCount(), 30u);
    // Between the 0.5 s of emission and the 1 s particle life: emitting has ended, yet the burst
    // still lives.
    runSeconds(0.75f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 30u);
    for (const auto& p : ps->particles()) EXPECT_GT(glm::length(p.position - glm::vec3(1, 2, 3)), 1.0f);
    // 1.1 s in all, past the life of particles born at the start.
    runSeconds(0.35f);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, StopEndsPlayingAtOnceAndClearRemovesParticles) {
    make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.looping = true;
        p.burstCount = 0;
        p.rateOverTime = 60;
    });
    EXPECT_FALSE(ps->isPlaying());
    runSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 0u);
    ps->play();
    runSeconds(1.0f);
    EXPECT_NEAR(double(ps->particleCount()), 60.0, 2.0);  // a second's worth at 60 per second
    runSeconds(2.0f);
    EXPECT_TRUE(ps->isPlaying());                         // looping keeps going
    EXPECT_NEAR(double(ps->particleCount()), 60.0, 2.0);  // each lives one second
    ps->stop();
    // Stopping reports not playing while particles remain, unlike a burst that runs out, which
    // plays until the last one dies.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0u);
    runSeconds(0.5f);
    EXPECT_GT(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(Particles, SpreadColourAndSizeOverLife) {
    make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.burstCount = 200;
        p.spreadAngle = 30;
        p.startSpeed = 2;
        p.startLifetime = 2;
        p.startColor = {1, 0, 0, 1};
        p.endColor = {0, 0, 1, 0};
        p.startSize = 0.4f;
        p.endSize = 0.0f;
    });
    ps->gameObject().transform().setLocalEulerAngles({90, 0, 0});  // up axis tipped over
    const glm::vec3 axis = ps->transform().up();
    ps->play();
    float widest = 0;
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // Rounding can take the dot product just past 1, where acos gives NaN, hence the clamp.
        const float angle =
            glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(p.velocity), axis), -1.0f, 1.0f)));
        EXPECT_LE(angle, 30.01f);
        widest = std::max(widest, angle);
    }
    EXPECT_GT(widest, 20.0f);  // the cone is filled, not a jet
    // Half of the 2 s life, so colour and size are midway: red 1 to 0 gives 0.5, size 0.4 to 0
    // gives 0.2.
    runSeconds(1.0f);
    const auto& p = ps->particles().front();
    const glm::vec4 c = ps->colorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
    EXPECT_NEAR(ps->sizeOf(p), 0.2f, 0.01f);
}

TEST_F(Particles, SameSeedSameEffectAndReplayOnReactivation) {
    make([](ParticleSystem& p) { p.burstCount = 5; });
    const auto first = ps->particles();
    ps->gameObject().setActive(false);
    // Clears the first burst, so the count below is the replay's 5 and not both bursts together.
    ps->stop(true);
    ps->gameObject().setActive(true);  // plays on becoming active again
    ASSERT_EQ(ps->particleCount(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(ps->particles()[i].velocity, first[i].velocity);
}

}  // namespace
}  // namespace eng
