#pragma once
// The frame's UI geometry: filled by the UI system in its late-frame pass, read by the renderer
// when it draws the frame. Main thread only; lives for the whole program.
#include "engine/render/ui_draw_list.h"

namespace eng {

UiDrawList& frameUiDrawList();

}  // namespace eng
