#pragma once
// RenderQuality: how much the renderer draws, set by the game from the player's picture preset.
//   shadows      the sun's shadow map is drawn and sampled (off: no shadow pass at all)
//   renderScale  the share of the window's width and height the 3D view is drawn at, 0.5..1; the
//                view is then stretched over the window and the UI is drawn at full size on top
// One value per engine (a fresh engine starts at full quality).
#include "engine/scene/engine.h"

namespace eng {

struct RenderQuality {
    bool shadows = true;
    float renderScale = 1.0f;

    static RenderQuality& current() { return engine().typeState<RenderQuality>(typeid(RenderQuality)); }
};

}  // namespace eng
