#pragma once
// The level group's loading steps of "GamePlay" (the recipe in gameplay_scene.cpp runs them in
// order with the other groups' steps of gameplay_parts.h).
#include "engine/scene/scene.h"

namespace level {

// The player rig (inactive until play begins) with its camera and on-screen controls, and the
// temporary camera that looks at the house while the objective panel is up.
void buildPlayer(eng::Scene& s);
// The object carrying the level set-up and the gameplay panels, the HUD (time, crosshair, pause,
// hint, the marker container) and every panel.
void buildHudAndPanels(eng::Scene& s);
// The timer, the per-level roots with their spawn points, the goal triggers, the cutscenes, the
// second van, the particle effects, and the level table read from its file.
void buildLevels(eng::Scene& s);

// Names the other groups find the level's objects by.
inline constexpr const char* kHudPath = "MainPanel/HUD";
inline constexpr const char* kPanelsCanvas = "Panels";
inline constexpr const char* kSetUpObject = "GamePlayHandler";

}  // namespace level
