/*
 * Draws each surface pattern from integer hashes instead of a stateful generator, so a kind and
 * size give the same pixels every time. generate() samples shade() once per pixel, and shade()
 * builds the colour from hash(), noise() and fbm(), whose lattices wrap so that opposite edges
 * meet. id() registers a kind once and leaves the drawing to a callback, while softDot() hands
 * over finished pixels on its first call.
 */
#include "engine/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace eng {
namespace {

// Integer hash → [0, 1): repeatable noise without any global generator state.
float hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly, so the quotient stays below 1.
    return float((h ^ (h >> 16)) & 0xffffff) / float(0x1000000);
}

// Smooth value noise that wraps every `period` cells so the texture tiles.
float noise(float x, float y, int period, int seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) {
        // The double modulo also folds negative cells: with period 4, -1 becomes 3 and 4 becomes
        // 0.
        return hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // These weights are flat at 0 and 1, so no crease shows along the cell lines.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Sums four octaves, each with twice the cells and half the weight of the last: 4 base cells give
// 4, 8, 16 and 32. Every octave passes its own cell count as the period, so the sum still wraps
// over one unit of u and v. Dividing by the total weight, 0.9375, brings it back to the 0 to 1
// range.
float fbm(float u, float v, int baseCells, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; ++o) {
        const int cells = baseCells << o;
        sum += amp * noise(u * float(cells), v * float(cells), cells, seed + o);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

glm::vec3 mixc(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// How far (0..1 of a cell) from the nearest cell edge, for grout and mortar lines.
float edgeDistance(float f) { return std::min(f, 1 - f); }

// Needs u and v in [0, 1): at v = 1 the wood would index a fifth plank.
glm::vec3 shade(ProceduralTexture kind, float u, float v) {
    switch (kind) {
        case ProceduralTexture::Wood: {
            // Four planks per metre running along u, each with its own tone and grain.
            const float planks = 4;
            const int plank = int(v * planks);
            const float fv = v * planks - float(plank);
            const float tone = hash(plank, 0, 11) * 0.25f;
            // u * 6 * 3 makes 18 whole waves across the image, so the grain meets itself at the
            // left and right edges.
            const float grain = std::sin((u * 6 + fbm(u, v, 4, 3 + plank) * 3) * 6.2831f * 3) * 0.5f + 0.5f;
            glm::vec3 c = mixc({0.62f, 0.42f, 0.24f}, {0.48f, 0.30f, 0.16f}, grain * 0.6f + tone);
            if (edgeDistance(fv) < 0.03f) c *= 0.55f;
            return c;
        }
        case ProceduralTexture::Tiles: {
            const float cells = 4;
            const float fu = u * cells - std::floor(u * cells), fv = v * cells - std::floor(v * cells);
            const int cu = int(u * cells), cv = int(v * cells);
            const float tone = hash(cu, cv, 5) * 0.06f + fbm(u, v, 8, 7) * 0.05f;
            glm::vec3 c = glm::vec3(0.90f - tone, 0.89f - tone, 0.86f - tone);
            // At 128 pixels a tile is 32 wide, so one pixel on each side of an edge falls within
            // 0.035 and the grout is two pixels thick.
            if (std::min(edgeDistance(fu), edgeDistance(fv)) < 0.035f) c = {0.55f, 0.55f, 0.53f};
            return c;
        }
        case ProceduralTexture::Grass: {
            const float n = fbm(u, v, 4, 21);
            const float blades = noise(u * 64, v * 64, 64, 23);
            // Mostly fine blades; the broad patches stay faint so the metre-wide repeat does not show.
            return mixc({0.24f, 0.46f, 0.16f}, {0.36f, 0.60f, 0.21f}, n * 0.35f + blades * 0.55f + 0.05f);
        }
        case ProceduralTexture::Brick: {
            // 4 courses of 2 bricks per metre, every other course shifted half a brick.
            const float rows = 4, cols = 2;
            const int row = int(v * rows);
            const float fv = v * rows - float(row);
            const float su = u * cols + (row % 2 ? 0.5f : 0.0f);
            const int col = int(std::floor(su));
            const float fu = su - float(col);
            // The limits differ because the cells do: 0.06 of a 0.25 m course and 0.03 of a 0.5 m
            // brick are both 0.015 m of mortar.
            if (edgeDistance(fv) < 0.06f || edgeDistance(fu) < 0.03f) return {0.78f, 0.75f, 0.70f};
            // A shifted row runs from column 0 to 2; the modulo turns 2 into 0, giving both halves
            // of the brick cut by the image edge one tone.
            const float tone = hash(col % int(cols), row, 9) * 0.15f + fbm(u, v, 8, 13) * 0.1f;
            return mixc({0.66f, 0.27f, 0.20f}, {0.50f, 0.20f, 0.15f}, tone * 2);
        }
        case ProceduralTexture::Fabric: {
            // A plain weave: alternating over/under threads, lightly mottled.
            const float threads = 48;
            const int tu = int(u * threads), tv = int(v * threads);
            const float fu = u * threads - float(tu), fv = v * threads - float(tv);
            // The even thread count keeps the over/under alternation unbroken where the texture
            // repeats.
            const bool over = (tu + tv) % 2 == 0;
            const float ridge = over ? std::sin(fu * 3.1416f) : std::sin(fv * 3.1416f);
            const float mottle = fbm(u, v, 4, 31) * 0.15f;
            const float l = 0.72f + 0.18f * ridge - mottle;
            return {l, l, l};
        }
        case ProceduralTexture::None:
            break;
    }
    return {1, 1, 1};
}

}  // namespace

CpuImage ProceduralTextures::generate(ProceduralTexture kind, int size) {
    CpuImage img;
    img.width = img.height = size;
    img.channels = 4;
    img.pixels.resize(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1, as shade() needs.
            const glm::vec3 c =
                glm::clamp(shade(kind, (float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size)), glm::vec3(0),
                           glm::vec3(1));
            uint8_t* p = &img.pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = uint8_t(c.r * 255 + 0.5f);
            p[1] = uint8_t(c.g * 255 + 0.5f);
            p[2] = uint8_t(c.b * 255 + 0.5f);
            p[3] = 255;
        }
    return img;
}

TextureId ProceduralTextures::id(ProceduralTexture kind) {
    if (kind == ProceduralTexture::None) return 0;
    static std::map<ProceduralTexture, TextureId> made;
    auto it = made.find(kind);
    if (it != made.end()) return it->second;
    // The callback captures `kind` by value, since it may run after this call has returned.
    const TextureId id = TextureRegistry::instance().addMadeOnUse([kind] { return generate(kind); });
    made[kind] = id;
    return id;
}

TextureId ProceduralTextures::softDot() {
    static TextureId id = [] {
        const int size = 32;
        CpuImage img;
        img.width = img.height = size;
        img.channels = 4;
        img.pixels.resize(size * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
                // Clamping makes the corners, more than 1 from the centre, fully transparent.
                const float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                uint8_t* p = &img.pixels[size_t(y * size + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(a * a * (3 - 2 * a) * 255);
            }
        return TextureRegistry::instance().add(std::move(img));
    }();
    return id;
}

}  // namespace eng
