#pragma once
// How a sound placed in the world reaches the listener: quieter with distance, turned towards the
// side it comes from, and dull when something solid stands between (its highs are lost in the
// wall). Pure functions of the two positions; AudioSystem applies them to the spatial channels.
#include <glm/glm.hpp>

namespace eng {

struct Ears {
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};  // unit vector
};

// The low pass a muffled sound runs through, and the cutoff it is heard at with nothing between.
constexpr float kMuffledCutoffHz = 650.0f;
constexpr float kClearCutoffHz = 18000.0f;

// 1 up to `minDistance` metres, then falling as minDistance / distance (every doubling of the
// distance a halving), faded out to 0 over the last fifth up to `maxDistance`.
float distanceGain(float distance, float minDistance, float maxDistance);

// -1 (straight to the left) .. 1 (straight to the right); 0 ahead, behind, above or at the ears.
float panFor(const Ears& ears, glm::vec3 source);

// The low pass for `muffle` 0 (clear: none) .. 1 (fully behind a wall: kMuffledCutoffHz), falling
// evenly in pitch between the two.
float lowPassFor(float muffle);

}  // namespace eng
