/*
 * Turns the listener's and a source's positions into a gain, a pan and a filter cutoff, keeping
 * nothing between calls.
 */
#include "engine/audio/spatial_audio.h"

#include <algorithm>
#include <cmath>

namespace eng {

float distanceGain(float distance, float minDistance, float maxDistance) {
    minDistance = std::max(minDistance, 0.01f);
    if (distance >= maxDistance) return 0.0f;
    const float inverse = distance <= minDistance ? 1.0f : minDistance / distance;
    // For a range of 2 to 12 the fade starts at 10, so at 11 the gain is 2/11 times 0.5, about
    // 0.09.
    const float fadeFrom = minDistance + 0.8f * std::max(maxDistance - minDistance, 0.0f);
    const float fade = distance <= fadeFrom ? 1.0f : (maxDistance - distance) / (maxDistance - fadeFrom);
    return inverse * std::clamp(fade, 0.0f, 1.0f);
}

float panFor(const Ears& ears, glm::vec3 source) {
    const glm::vec3 d = source - ears.position;
    const float length = glm::length(d);
    // At zero distance the division below would give NaN.
    if (length < 1e-4f) return 0.0f;
    return std::clamp(glm::dot(d / length, ears.right), -1.0f, 1.0f);
}

float lowPassFor(float muffle) {
    if (muffle <= 0.0f) return 0.0f;
    const float m = std::min(muffle, 1.0f);
    // Half muffled gives about 3420 Hz, the geometric mean.
    return kClearCutoffHz * std::pow(kMuffledCutoffHz / kClearCutoffHz, m);
}

}  // namespace eng
