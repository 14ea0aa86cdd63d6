#pragma once
// The puzzle group's builders of "GamePlay", one file each, called from puzzle_scene_parts.cpp in
// the recipe's steps (see gameplay_parts.h). Paths below are what the level table and the other
// groups find the puzzle objects by.
#include "engine/scene/scene.h"

namespace puzzles {

// The search spots on the furniture: their volumes, behaviour and code papers, the paper targets
// the markers point at ("PaperTargets/PillowPaper" ...), and what clears the chain on each load.
void buildSearchSpots(eng::Scene& s);
// The sausage van with its keypad lock, the captive, the five friends, the rescue camera and the
// padlocked side door; and the target vans ("TargetVans/SupplyVan", "TargetVans/FoodTruck").
void buildVans(eng::Scene& s);
// The hinged doors of the hall's rooms and the back door, the study's locked one among them.
void buildDoors(eng::Scene& s);
// The usable things: "Interactables/Radio" and "Interactables/FuseBox".
void buildInteractables(eng::Scene& s);
// The puzzle widgets of the HUD, under "MainPanel/HUD", bound to the puzzle components.
void buildHud(eng::Scene& s);
// The gun view under the player's camera and the player's hands (PlayerManager).
void buildGunView(eng::Scene& s);
// The front double door of the story intro gets door behaviour of its own.
void wireFrontDoor(eng::Scene& s);

inline constexpr const char* kPaperTargets = "PaperTargets";

}  // namespace puzzles
