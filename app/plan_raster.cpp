#include "app/plan_raster.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/font_library.h"

namespace app {

PlanRaster::PlanRaster(int width, int height, Rgb background) {
    image_.width = width;
    image_.height = height;
    image_.channels = 3;
    image_.pixels.resize(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < image_.pixels.size(); i += 3) {
        image_.pixels[i] = background.r;
        image_.pixels[i + 1] = background.g;
        image_.pixels[i + 2] = background.b;
    }
}

Rgb PlanRaster::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return {};
    const uint8_t* p = &image_.pixels[(size_t(y) * size_t(image_.width) + size_t(x)) * 3];
    return {p[0], p[1], p[2]};
}

void PlanRaster::blend(int x, int y, Rgb c, float alpha) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || alpha <= 0.0f) return;
    uint8_t* p = &image_.pixels[(size_t(y) * size_t(image_.width) + size_t(x)) * 3];
    if (alpha >= 1.0f) {
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
        return;
    }
    auto mix = [alpha](uint8_t under, uint8_t over) {
        return static_cast<uint8_t>(std::lround(under + (over - under) * alpha));
    };
    p[0] = mix(p[0], c.r), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.b);
}

// Even-odd scanline fill through pixel centres.
void PlanRaster::fillPolygon(const std::vector<glm::vec2>& corners, Rgb c, float alpha) {
    if (corners.size() < 3) return;
    float top = corners[0].y, bottom = corners[0].y;
    for (glm::vec2 p : corners) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const int y0 = std::max(0, static_cast<int>(std::floor(top))),
              y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        xs.clear();
        for (size_t i = 0; i < corners.size(); ++i) {
            const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
            if ((a.y <= sy) == (b.y <= sy)) continue;
            xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int x0 = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f)));
            const int x1 = std::min(image_.width - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5f)));
            for (int x = x0; x <= x1; ++x) blend(x, y, c, alpha);
        }
    }
}

void PlanRaster::line(glm::vec2 a, glm::vec2 b, Rgb c, float thickness, float alpha) {
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    const float half = std::max(thickness, 1.0f) * 0.5f;
    if (length < 1e-4f) {
        fillCircle(a, half, c, alpha);
        return;
    }
    const glm::vec2 side = glm::vec2(-d.y, d.x) / length * half;
    const glm::vec2 along = d / length * 0.5f;  // half a pixel past each end, so joins close
    fillPolygon({a - along + side, b + along + side, b + along - side, a - along - side}, c, alpha);
}

void PlanRaster::outlinePolygon(const std::vector<glm::vec2>& corners, Rgb c, float thickness) {
    for (size_t i = 0; i < corners.size(); ++i) line(corners[i], corners[(i + 1) % corners.size()], c, thickness);
}

void PlanRaster::fillCircle(glm::vec2 centre, float radius, Rgb c, float alpha) {
    const int y0 = static_cast<int>(std::floor(centre.y - radius)), y1 = static_cast<int>(std::ceil(centre.y + radius));
    const int x0 = static_cast<int>(std::floor(centre.x - radius)), x1 = static_cast<int>(std::ceil(centre.x + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (glm::length(p - centre) <= radius) blend(x, y, c, alpha);
        }
}

void PlanRaster::circle(glm::vec2 centre, float radius, Rgb c, float thickness, float alpha) {
    const float inner = std::max(0.0f, radius - thickness * 0.5f), outer = radius + thickness * 0.5f;
    const int y0 = static_cast<int>(std::floor(centre.y - outer)), y1 = static_cast<int>(std::ceil(centre.y + outer));
    const int x0 = static_cast<int>(std::floor(centre.x - outer)), x1 = static_cast<int>(std::ceil(centre.x + outer));
    for (int y = std::max(0, y0); y <= std::min(image_.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(image_.width - 1, x1); ++x) {
            const float r = glm::length(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre);
            if (r >= inner && r <= outer) blend(x, y, c, alpha);
        }
}

float PlanRaster::text(glm::vec2 at, const std::string& utf8, Rgb c, int pixelSize, bool bold) {
    eng::Font* font =
        eng::FontLibrary::instance().font(bold ? eng::FontStyle::Bold : eng::FontStyle::Regular, pixelSize);
    if (!font) return 0.0f;
    float pen = at.x;
    const float baseline = at.y + font->ascender();
    // The plan's labels are plain ASCII; anything else is drawn as '?'.
    for (unsigned char ch : utf8) {
        const eng::Glyph& g = font->glyph(ch < 128 ? char32_t(ch) : U'?');
        if (g.inAtlas) {
            const eng::CpuImage& atlas = font->atlas();
            for (int gy = 0; gy < g.height; ++gy)
                for (int gx = 0; gx < g.width; ++gx) {
                    const uint8_t cover =
                        atlas.pixels[size_t(g.atlasY + gy) * size_t(atlas.width) + size_t(g.atlasX + gx)];
                    blend(static_cast<int>(pen) + g.left + gx, static_cast<int>(baseline) - g.top + gy, c,
                          cover / 255.0f);
                }
        }
        pen += g.advance;
    }
    return pen - at.x;
}

}  // namespace app
