/*
 * Keeps one process-wide seed and generator, from which the draws below take their numbers in call
 * order. Adding, removing or reordering a draw therefore shifts every later result of a seeded
 * run. derivedSeed() reads only the seed, so calling it does not disturb that sequence.
 */
#include "engine/time/random.h"

namespace eng {
namespace {

struct RunRandom {
    uint64_t seed = 1;
    std::mt19937_64 generator{1};
};

RunRandom& run() {
    static RunRandom r;
    return r;
}

// A well-mixed 64-bit value from any other (the finaliser of splitmix64).
uint64_t mix(uint64_t x) {
    // Each step can be undone, so different inputs cannot collide.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

void Random::seed(uint64_t seed) {
    run().seed = seed;
    run().generator.seed(seed);
}

uint64_t Random::currentSeed() { return run().seed; }

uint64_t Random::derivedSeed(std::string_view name) {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a over the name: stable from build to build
    for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
    // The name's hash is mixed before the XOR, so small run seeds such as 1 and 2 meet well-spread
    // bits, then mixed again.
    return mix(run().seed ^ mix(h));
}

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(run().generator); }

float Random::range(float low, float high) {
    // Also catches NaN bounds. The early return draws nothing, so the generator does not advance.
    if (!(high > low)) return low;
    return std::uniform_real_distribution<float>(low, high)(run().generator);
}

int Random::range(int low, int highExclusive) {
    // range(0, 3) gives 0, 1 or 2, while range(3, 3) gives 3. The distribution needs low <= high,
    // which this check ensures.
    if (highExclusive <= low) return low;
    return std::uniform_int_distribution<int>(low, highExclusive - 1)(run().generator);
}

uint32_t Random::next32() { return static_cast<uint32_t>(run().generator() >> 32); }

}  // namespace eng
