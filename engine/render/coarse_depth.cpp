#include "engine/render/coarse_depth.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// A box counts as hidden only when it is behind the surfaces by this share of its distance or
// more: rounding in the view's own depth buffer never brings it in front.
constexpr float kDepthSlack = 1e-4f;

struct ScreenPoint {
    float x, y;  // pixels, y up as the GL's window
    float q;     // 1 / view depth: it varies linearly across a triangle on screen
};

bool project(const glm::mat4& viewProjection, float nearClip, glm::vec3 p, float width, float height,
             ScreenPoint& out) {
    const glm::vec4 c = viewProjection * glm::vec4(p, 1.0f);
    if (!(c.w > nearClip)) return false;
    out.x = (c.x / c.w + 1.0f) * 0.5f * width;
    out.y = (c.y / c.w + 1.0f) * 0.5f * height;
    out.q = 1.0f / c.w;
    return true;
}

}  // namespace

void CoarseDepth::begin(const glm::mat4& viewProjection, float nearClip, int width, int height) {
    viewProjection_ = viewProjection;
    nearClip_ = nearClip;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    sizes_.assign(1, {width_, height_});
    levels_.resize(1);
    levels_[0].assign(size_t(width_) * size_t(height_), 0.0f);
}

void CoarseDepth::addSurface(const glm::vec3* corners, int count) {
    if (count < 3 || count > 4) return;
    const float w = float(width_), h = float(height_);
    ScreenPoint v[4];
    for (int k = 0; k < count; ++k)
        if (!project(viewProjection_, nearClip_, corners[k], w, h, v[k])) return;
    float signedArea = 0.0f;  // twice the area, by the shoelace
    for (int k = 0; k < count; ++k) {
        const ScreenPoint &p = v[k], &n = v[(k + 1) % count];
        signedArea += p.x * n.y - n.x * p.y;
    }
    if (!(signedArea > 0.0f)) return;  // its back, or edge on: culled in the view
    // Pixels whose four corners are all inside.
    float x0 = w, x1 = 0.0f, y0 = h, y1 = 0.0f;
    for (int k = 0; k < count; ++k) {
        x0 = std::min(x0, v[k].x);
        x1 = std::max(x1, v[k].x);
        y0 = std::min(y0, v[k].y);
        y1 = std::max(y1, v[k].y);
    }
    const int i0 = std::max(0, int(std::ceil(x0))), i1 = std::min(width_, int(std::floor(x1)));
    const int j0 = std::max(0, int(std::ceil(y0))), j1 = std::min(height_, int(std::floor(y1)));
    if (i1 - i0 < 1 || j1 - j0 < 1) return;
    // 1/depth over the screen, q0 + dqdx (x - x0) + dqdy (y - y0), from the first three corners.
    const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    if (!(area > 0.0f)) return;
    const float dqdx = ((v[1].q - v[0].q) * (v[2].y - v[0].y) - (v[2].q - v[0].q) * (v[1].y - v[0].y)) / area;
    const float dqdy = ((v[2].q - v[0].q) * (v[1].x - v[0].x) - (v[1].q - v[0].q) * (v[2].x - v[0].x)) / area;
    // A corner counts as inside only clear of every edge, so rounding cannot let a pixel through
    // whose corner the view's rasteriser gives to the surface beyond the edge.
    float margin[4];
    for (int k = 0; k < count; ++k) {
        const ScreenPoint &p = v[k], &n = v[(k + 1) % count];
        margin[k] = 1e-3f * std::hypot(n.x - p.x, n.y - p.y);
    }
    auto cornerNearness = [&](int x, int y) {  // -1: outside
        for (int k = 0; k < count; ++k) {
            const ScreenPoint &p = v[k], &n = v[(k + 1) % count];
            if ((n.x - p.x) * (float(y) - p.y) - (n.y - p.y) * (float(x) - p.x) < margin[k]) return -1.0f;
        }
        return v[0].q + dqdx * (float(x) - v[0].x) + dqdy * (float(y) - v[0].y);
    };
    const int cols = i1 - i0 + 1;
    std::vector<float> below(static_cast<size_t>(cols)), above(static_cast<size_t>(cols));
    for (int i = 0; i < cols; ++i) below[size_t(i)] = cornerNearness(i0 + i, j0);
    std::vector<float>& picture = levels_[0];
    for (int j = j0; j < j1; ++j) {
        for (int i = 0; i < cols; ++i) above[size_t(i)] = cornerNearness(i0 + i, j + 1);
        for (int i = 0; i + 1 < cols; ++i) {
            const float q = std::min({below[size_t(i)], below[size_t(i) + 1], above[size_t(i)], above[size_t(i) + 1]});
            if (q <= 0.0f) continue;
            float& px = picture[size_t(j) * size_t(width_) + size_t(i0 + i)];
            px = std::max(px, q);
        }
        below.swap(above);
    }
}

void CoarseDepth::finish() {
    levels_.resize(1);
    sizes_.resize(1);
    while (sizes_.back().x > 1 || sizes_.back().y > 1) {
        const glm::ivec2 from = sizes_.back(), to((from.x + 1) / 2, (from.y + 1) / 2);
        std::vector<float> next(size_t(to.x) * size_t(to.y));
        const std::vector<float>& prev = levels_.back();
        for (int y = 0; y < to.y; ++y)
            for (int x = 0; x < to.x; ++x) {
                float m = prev[size_t(2 * y) * size_t(from.x) + size_t(2 * x)];
                if (2 * x + 1 < from.x) m = std::min(m, prev[size_t(2 * y) * size_t(from.x) + size_t(2 * x + 1)]);
                if (2 * y + 1 < from.y) {
                    m = std::min(m, prev[size_t(2 * y + 1) * size_t(from.x) + size_t(2 * x)]);
                    if (2 * x + 1 < from.x)
                        m = std::min(m, prev[size_t(2 * y + 1) * size_t(from.x) + size_t(2 * x + 1)]);
                }
                next[size_t(y) * size_t(to.x) + size_t(x)] = m;
            }
        levels_.push_back(std::move(next));
        sizes_.push_back(to);
    }
}

bool CoarseDepth::hidden(glm::vec3 lo, glm::vec3 hi) const {
    if (levels_.empty()) return false;
    const float w = float(width_), h = float(height_);
    float x0 = w, x1 = 0.0f, y0 = h, y1 = 0.0f, nearest = 0.0f;
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 p((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        ScreenPoint s;
        if (!project(viewProjection_, nearClip_, p, w, h, s)) return false;  // reaches the near plane
        x0 = std::min(x0, s.x);
        x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y);
        y1 = std::max(y1, s.y);
        nearest = std::max(nearest, s.q);
    }
    if (x1 < 0.0f || y1 < 0.0f || x0 >= w || y0 >= h) return false;  // off screen: not ours to say
    const int i0 = std::clamp(int(std::floor(x0)), 0, width_ - 1), i1 = std::clamp(int(std::floor(x1)), 0, width_ - 1);
    const int j0 = std::clamp(int(std::floor(y0)), 0, height_ - 1),
              j1 = std::clamp(int(std::floor(y1)), 0, height_ - 1);
    // The level at which the box spans at most 4×4 pixels: each holds the least of those under it.
    size_t level = 0;
    while (level + 1 < levels_.size() && ((i1 >> level) - (i0 >> level) > 3 || (j1 >> level) - (j0 >> level) > 3))
        ++level;
    const float needed = nearest * (1.0f + kDepthSlack);
    const std::vector<float>& px = levels_[level];
    const int rowLength = sizes_[level].x;
    for (int j = j0 >> level; j <= j1 >> level; ++j)
        for (int i = i0 >> level; i <= i1 >> level; ++i)
            if (!(px[size_t(j) * size_t(rowLength) + size_t(i)] > needed)) return false;
    return true;
}

}  // namespace eng
