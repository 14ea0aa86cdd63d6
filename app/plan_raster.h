#pragma once
// A small software rasteriser for plans and diagrams: an RGB image with lines, filled and outlined
// polygons, circles and text, in pixel coordinates (x right, y down). Text uses the UI's fonts
// (their glyph bitmaps), so it needs no GL.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ui_draw_list.h"
#include "glm/glm.hpp"

namespace app {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class PlanRaster {
public:
    PlanRaster(int width, int height, Rgb background);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Rgb pixel(int x, int y) const;
    const eng::CpuImage& image() const { return image_; }

    // `alpha` 0..1 blends over what is there.
    void line(glm::vec2 a, glm::vec2 b, Rgb c, float thickness = 1.0f, float alpha = 1.0f);
    void fillPolygon(const std::vector<glm::vec2>& corners, Rgb c, float alpha = 1.0f);
    void outlinePolygon(const std::vector<glm::vec2>& corners, Rgb c, float thickness = 1.0f);
    void fillCircle(glm::vec2 centre, float radius, Rgb c, float alpha = 1.0f);
    void circle(glm::vec2 centre, float radius, Rgb c, float thickness = 1.0f, float alpha = 1.0f);
    // Text with its top-left at `at`; returns its width. Nothing is drawn without a font.
    float text(glm::vec2 at, const std::string& utf8, Rgb c, int pixelSize, bool bold = false);

private:
    void blend(int x, int y, Rgb c, float alpha);
    eng::CpuImage image_;
};

}  // namespace app
