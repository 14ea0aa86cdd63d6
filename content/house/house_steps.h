#pragma once
// The loading steps of the house scene, one per file; addHouseSceneSteps (house_scene.h) runs
// them in order, one per frame of an asynchronous load (the furniture through the puzzle group's
// builder, which places it with its search spots).
#include "engine/scene/scene.h"

namespace house {

// Floors, walls with their door and window openings, ceiling, roof, lamps, sun and sky.
void buildShell(eng::Scene& s);
// The furniture of the five rooms and the hall, the search spots among it named for the puzzles.
void buildFurniture(eng::Scene& s);
// Grass, fence and gate, garden path, trees, and the sausage van unless the puzzles built it.
void buildYard(eng::Scene& s);
// The navigation mesh over everything static built so far.
void buildNavigation(eng::Scene& s);

}  // namespace house
