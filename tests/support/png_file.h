#pragma once
// Reading back the PNGs the renderer's screenshots and the plan command write.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel

    bool empty() const { return rgba.empty(); }
    std::array<std::uint8_t, 4> pixel(int x, int y) const {
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// The picture at `path`; empty when the file is missing or is not a PNG.
Png readPng(const std::string& path);

}  // namespace testsupport
