#pragma once
// The run's random numbers. Everything that draws at random takes its numbers from here, so that
// one seed (the --seed option, set before the first scene is built) makes a whole run repeat: the
// same script and seed, the same game, frame for frame.
//
// The shared generator is for the main thread, where frame order makes the draws repeatable.
// Whatever draws elsewhere or needs a sequence of its own (a worker thread, a particle effect that
// must look the same each time it plays) takes a generator seeded with derivedSeed("its name").
#include <cstdint>
#include <random>
#include <string_view>

namespace eng {

class Random {
public:
    // Replaces the run's seed and restarts the shared generator. The default seed is 1.
    static void seed(uint64_t seed);
    static uint64_t currentSeed();
    // A seed of its own for the named user: the same run seed and name give the same value, other
    // names give unrelated ones.
    static uint64_t derivedSeed(std::string_view name);

    // Draws from the shared generator (main thread only).
    static float value();                       // [0, 1)
    static float range(float low, float high);  // [low, high)
    static int range(int low, int highExclusive);
    static uint32_t next32();
};

}  // namespace eng
