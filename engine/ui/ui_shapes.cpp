/*
 * Builds the outlines for partly filled and rounded images. Linear fills shrink the rectangle,
 * while radial fills and rounded corners return a centre followed by rim points in order, ready to
 * be drawn as a fan.
 */
#include "engine/ui/ui_shapes.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr float kPi = 3.14159265358979f;

// The point of the square [-1, 1]² on the ray at `degrees` (maths angle, 0 along +x, y up).
glm::vec2 squarePoint(float degrees) {
    const float a = degrees * kPi / 180.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component pushes the unit vector out to the square's edge: 45 degrees
    // gives (1, 1).
    return d / std::max(std::abs(d.x), std::abs(d.y));
}
}  // namespace

// Any origin other than 1 acts as 0, and methods other than the two linear ones return the
// rectangle whole.
UiRect UiShapes::linearFill(const UiRect& r, FillMethod method, int origin, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    UiRect out = r;
    if (method == FillMethod::Horizontal) {
        const float w = r.width() * amount;
        if (origin == 1)
            out.min.x = r.max.x - w;
        else
            out.max.x = r.min.x + w;
    } else if (method == FillMethod::Vertical) {
        const float h = r.height() * amount;
        if (origin == 1)
            out.min.y = r.max.y - h;
        else
            out.max.y = r.min.y + h;
    }
    return out;
}

std::vector<glm::vec2> UiShapes::radialFill(const UiRect& r, int origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return {};
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // Wraps any origin into 0..3, negative ones too: -1 becomes 3.
    const float start = kStart[((origin % 4) + 4) % 4];
    const float sign = clockwise ? -1.0f : 1.0f;
    const float sweep = 360.0f * amount;

    // Sweep positions of the start, every corner passed, and the end.
    std::vector<float> ts = {0.0f};
    // Without the corners the fan would cut straight across them. From the bottom, clockwise, at
    // amount 0.5 the sweep is 180 and the corners lie at 225, 135, 45 and 315; the first two are
    // kept, and sorting gives 0, 45, 135, 180.
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float t = std::fmod(sign * (corner - start), 360.0f);
        if (t < 0.0f) t += 360.0f;
        if (t > 0.0f && t < sweep) ts.push_back(t);
    }
    ts.push_back(sweep);
    std::sort(ts.begin(), ts.end());

    const glm::vec2 c = r.center();
    const glm::vec2 half = r.size() * 0.5f;
    std::vector<glm::vec2> pts = {c};
    // Scaling by the half size keeps the corners exact on rectangles that are not square.
    for (float t : ts) pts.push_back(c + squarePoint(start + sign * t) * half);
    return pts;
}

std::vector<glm::vec2> UiShapes::roundedRect(const UiRect& r, float radius, int segmentsPerCorner) {
    radius = std::clamp(radius, 0.0f, std::min(r.width(), r.height()) * 0.5f);
    // At least one segment, as the angle step below divides by this count.
    segmentsPerCorner = std::max(1, segmentsPerCorner);
    std::vector<glm::vec2> pts = {r.center()};
    // Corner centres counter-clockwise from bottom-right, each swept over its quarter.
    const glm::vec2 centres[4] = {{r.max.x - radius, r.min.y + radius},
                                  {r.max.x - radius, r.max.y - radius},
                                  {r.min.x + radius, r.max.y - radius},
                                  {r.min.x + radius, r.min.y + radius}};
    for (int k = 0; k < 4; ++k) {
        const float a0 = -90.0f + 90.0f * static_cast<float>(k);
        // Both ends of each quarter are included; the straight sides arise between one corner's
        // last point and the next corner's first.
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float a = (a0 + 90.0f * static_cast<float>(i) / static_cast<float>(segmentsPerCorner)) * kPi / 180.0f;
            pts.push_back(centres[k] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    pts.push_back(pts[1]);  // close the outline
    return pts;
}

}  // namespace eng
