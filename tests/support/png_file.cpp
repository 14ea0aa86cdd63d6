/*
 * Decodes an image file into RGBA bytes with a file-local copy of stb_image, whose static
 * functions cannot clash with another copy at link time.
 */
#include "tests/support/png_file.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace testsupport {

Png readPng(const std::string& path) {
    Png png;
    int channels = 0;
    // The final 4 forces four channels, so `pixel` can step by 4 even for a grey or RGB file;
    // `channels` only receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
    if (!data) return {};
    // Copied out because stb owns `data` until the free below; a 2×3 picture gives 24 bytes.
    png.rgba.assign(data, data + std::size_t(png.width) * std::size_t(png.height) * 4);
    stbi_image_free(data);
    return png;
}

}  // namespace testsupport
