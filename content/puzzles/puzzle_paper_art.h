#pragma once
// The art of the code papers: a slip of ruled notepaper with its text written large, drawn into
// an image the world's paper objects show. The fonts are the UI's, so the digits on a slip look
// like the ones on the HUD's picture of it.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/ui_draw_list.h"

namespace puzzles {

struct PaperLine {
    std::string text;  // UTF-8
    int pixelSize;     // glyph size in image pixels
    glm::vec4 ink;
    bool bold = true;
};

// Cream notepaper with blue rules and a red margin, the lines centred one under the other.
// Registered with the texture registry, drawn only when its pixels are first asked for (a slip
// lies hidden until found); the id is what a sprite shows. The same lines at the same size give
// the image registered the first time (main thread only). Without a font the paper is drawn blank.
eng::TextureId paperTexture(const std::vector<PaperLine>& lines, int width = 512, int height = 320);

inline constexpr glm::vec4 kInk{0.08f, 0.12f, 0.38f, 1.0f};  // ball-pen blue
inline constexpr glm::vec4 kRedInk{0.78f, 0.12f, 0.10f, 1.0f};
inline constexpr glm::vec4 kPaper{0.99f, 0.97f, 0.89f, 1.0f};
inline constexpr glm::vec4 kPaperRule{0.62f, 0.74f, 0.90f, 1.0f};

}  // namespace puzzles
