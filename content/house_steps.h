#pragma once
// The loading steps of the house scene, one per file; addHouseSceneSteps (house_scene.h) runs
// them in this order, one per frame of an asynchronous load.
#include "engine/scene/scene.h"

namespace house {

// Floors, walls with their door and window openings, ceiling, roof, lamps, sun and sky.
void buildShell(eng::Scene& s);
// The furniture of the three rooms, the search spots among it named for the puzzles.
void buildFurniture(eng::Scene& s);
// Grass, fence, garden path, trees and the sausage van.
void buildYard(eng::Scene& s);
// The navigation mesh over everything static built so far.
void buildNavigation(eng::Scene& s);
// The player with its camera and on-screen controls, the monster, and the level music.
void buildCharacters(eng::Scene& s);

}  // namespace house
