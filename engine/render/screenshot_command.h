#pragma once
// The automation command `screenshot FILE`: writes the last drawn frame as a PNG. The Renderer
// registers it when it is made; a headless program registers it too (call this once at start)
// so that scripts get "screenshot needs a window" instead of an unknown command.
#include <string>

#include "engine/render/ui_draw_list.h"

namespace eng {

class Automation;

void registerScreenshotCommand(Automation& automation);
// Writes an RGBA or single-channel image as PNG; false with the reason in `error`.
bool writePng(const CpuImage& image, const std::string& path, std::string& error);

}  // namespace eng
