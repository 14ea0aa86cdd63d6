#pragma once
// RenderQuality: how much the renderer draws, set by the game from the player's picture preset.
//   shadows      the sun's shadow map is drawn and sampled (off: no shadow pass at all)
//   renderScale  the share of the window's width and height the 3D view is drawn at, 0.5..1; the
//                view is then stretched over the window and the UI is drawn at full size on top
//   viewPixels   the most pixels the 3D view is drawn at before renderScale applies (0: no
//                limit): a bigger window (a phone's 2400×1080) draws the view at the scale that
//                keeps it at that count, so each frame shades about as many pixels as on a small
//                screen, while its UI stays sharp at the window's full size
//   windowPixels the most pixels the whole window (UI too) is drawn at where the platform can
//                draw it smaller and have the display stretch it (the browser's canvas); 0: no
//                limit. For the lowest preset, where even the UI at a phone's full size costs
//                more than a frame (software WebGL); a desktop window is always drawn whole
// One value per engine (a fresh engine starts at full quality).
#include <glm/glm.hpp>

#include "engine/scene/engine.h"

namespace eng {

struct RenderQuality {
    bool shadows = true;
    float renderScale = 1.0f;
    float viewPixels = 0.0f;
    float windowPixels = 0.0f;

    // The size the 3D view is drawn at in a window of `width`×`height` pixels.
    glm::ivec2 viewSize(int width, int height) const;
    // The share of its width and height a window of `width`×`height` pixels is drawn at, 1 when
    // it is within windowPixels.
    float windowShare(int width, int height) const;

    static RenderQuality& current() { return engine().typeState<RenderQuality>(typeid(RenderQuality)); }
};

}  // namespace eng
