#pragma once
// The checks of a furniture table that need the house: no piece standing inside a wall or in the
// yard's fence, trees or shed, no spot's
// or usable thing's box reaching through one, every spot and usable thing reachable on the
// navigation mesh. Each gives the first fault as one line naming the file, the piece and what is
// wrong, or an empty text when there is none.
#include <string>

#include "content/house/furniture_table.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/scene.h"

namespace house {

// `built` is the "Furniture" object made from `table` (in any scene: the solids come from the
// pieces' builders). The walls are the box colliders under "House/Walls" of `house`; the pieces'
// solids must keep out of them and out of the fence, trees and shed under "Yard/Fence" of `yard`,
// and the spots' and usable things' boxes out of the walls.
std::string checkFurnitureAgainstWalls(const FurnitureTable& table, const eng::GameObject& built,
                                       const eng::Scene& house, const eng::Scene& yard);

// Every spot's trigger box has floor that a walk from `from` ends on, and every usable thing has
// such floor within reach of it.
std::string checkFurnitureReach(const FurnitureTable& table, const eng::NavMesh& mesh, glm::vec3 from);

}  // namespace house
