/*
 * Works out how large the 3D view and the whole window are drawn under the pixel limits.
 */
#include "engine/render/render_quality.h"

#include <algorithm>
#include <cmath>

namespace eng {

glm::ivec2 RenderQuality::viewSize(int width, int height) const {
    float scale = std::clamp(renderScale, 0.5f, 1.0f);
    const double pixels = double(width) * double(height);
    // The limit counts pixels, so each side shrinks by the square root: 2400×1080 at viewPixels
    // 648000 and renderScale 1 gives sqrt(0.25) = 0.5, hence 1200×540.
    if (viewPixels > 0.0f && pixels > double(viewPixels)) scale *= float(std::sqrt(double(viewPixels) / pixels));
    if (scale >= 0.999f) return {width, height};
    return {std::max(1, int(std::lround(float(width) * scale))), std::max(1, int(std::lround(float(height) * scale)))};
}

float RenderQuality::windowShare(int width, int height) const {
    const double pixels = double(width) * double(height);
    if (windowPixels <= 0.0f || pixels <= double(windowPixels)) return 1.0f;
    return float(std::sqrt(double(windowPixels) / pixels));
}

}  // namespace eng
