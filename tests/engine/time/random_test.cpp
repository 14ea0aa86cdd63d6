// The run's random numbers: one seed repeats every draw, shakes included.
#include "engine/time/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/time/tween.h"

using namespace eng;

namespace {

std::vector<float> draws(uint64_t seed) {
    // Seeding here makes each call independent of earlier draws, so two calls with one seed can be
    // compared directly.
    Random::seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 8; ++i) out.push_back(Random::range(-5.0f, 5.0f));
    // The argument types choose the overload: floats above, whole numbers here. An integer of this
    // size fits a float exactly, so one vector can hold both.
    out.push_back(static_cast<float>(Random::range(0, 1000)));
    return out;
}

TEST(Random, TheSameSeedRepeatsEveryDrawAndAnotherSeedDoesNot) {
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
    Random::seed(3);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::range(2.0f, 3.0f);
        ASSERT_TRUE(f >= 2.0f && f < 3.0f) << f;
        int n = Random::range(-2, 2);
        // The high end is left out, so range(-2, 2) can give -2, -1, 0 or 1.
        ASSERT_TRUE(n >= -2 && n < 2) << n;
    }
    EXPECT_EQ(Random::range(4, 4), 4) << "an empty range gives its low end";
    EXPECT_EQ(Random::range(1.5f, 1.5f), 1.5f);
}

TEST(Random, DerivedSeedsFollowTheRunSeedAndDifferByName) {
    Random::seed(11);
    const uint64_t adverts = Random::derivedSeed("adverts");
    Random::range(0, 10);  // drawing does not move a derived seed
    EXPECT_EQ(Random::derivedSeed("adverts"), adverts);
    EXPECT_NE(Random::derivedSeed("particles"), adverts);
    Random::seed(12);
    EXPECT_NE(Random::derivedSeed("adverts"), adverts);
    // Going back to the first seed must restore the value, so a derived seed depends on the run
    // seed and the name and not on what happened in between.
    Random::seed(11);
    EXPECT_EQ(Random::derivedSeed("adverts"), adverts);
}

// The path of a keypad-style shake, sampled every frame.
std::vector<float> shakePath(uint64_t seed) {
    Log::setEchoToStderr(false);
    // Each path gets its own engine, so two runs share nothing but the random source.
    Engine e;
    Transform* t = nullptr;
    e.scenes().registerScene(
        "S", [&t](SceneRecipe& r) { r.step("o", [&t](Scene& s) { t = &s.create("window").transform(); }); });
    e.scenes().loadSceneNow("S");
    e.runFrame(1.0f / 60);
    // Seeded after the load and the first frame, right before the shake, so that draws made
    // earlier cannot shift the sequence.
    Random::seed(seed);
    shakeRotation(*t, 1.0f, glm::vec3(90.0f), 10, 90.0f, true);
    std::vector<float> path;
    // Thirty frames cover half of the one-second shake, so the samples are taken while it is still
    // moving.
    for (int i = 0; i < 30; ++i) {
        e.runFrame(1.0f / 60);
        path.push_back(t->localRotation().x);
        path.push_back(t->localRotation().y);
    }
    return path;
}

TEST(Random, AShakeRepeatsWithTheRunSeed) {
    EXPECT_EQ(shakePath(5), shakePath(5));
    EXPECT_NE(shakePath(5), shakePath(6));
}

}  // namespace
