#pragma once
// Outlines of the shapes an Image draws, as convex polygons in the rectangle's own units.
// Each is drawn as a fan from its first point (the centre, for the radial fill).
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/ui_rect.h"

namespace eng {

// A fill's origin is an int: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
// radial 0 bottom, 1 right, 2 top, 3 left (the edge whose middle the sweep starts from).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct UiShapes {
    // The part of `r` a horizontal or vertical fill of `amount` (0..1) shows.
    static UiRect linearFill(const UiRect& r, FillMethod method, int origin, float amount);
    // Centre, then points along the boundary swept from the origin edge's middle, clockwise or
    // not, over amount × 360 degrees. Empty for amount <= 0.
    static std::vector<glm::vec2> radialFill(const UiRect& r, int origin, bool clockwise, float amount);
    // Centre, then the outline of a rounded rectangle (radius clamped to half the short side).
    static std::vector<glm::vec2> roundedRect(const UiRect& r, float radius, int segmentsPerCorner = 6);
};

}  // namespace eng
