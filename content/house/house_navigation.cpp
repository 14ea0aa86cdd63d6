// The navigation step of the house: the walkable mesh over everything static built before it,
// sized for the player and the monsters.
#include "content/house/house_navigation.h"

#include "content/house/house_steps.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/data_paths.h"

namespace house {
namespace {

eng::NavMeshSettings navSettings() {
    eng::NavMeshSettings s;
    s.agentRadius = 0.4f;  // the player's and the monsters' width, with a little room
    s.agentHeight = 1.8f;
    s.agentMaxClimb = 0.3f;
    s.cellSize = 0.15f;
    s.cellHeight = 0.1f;
    return s;
}

std::span<const unsigned char> shipped;

}  // namespace

void useShippedNavigation(std::span<const unsigned char> bytes) { shipped = bytes; }

// The house is the same in every level: its mesh comes baked with the game, and when that does
// not fit (the house changed after the bake) it is built once and kept in the data directory, so
// later loads, in this run or the next, take it from there.
void buildNavigation(eng::Scene& s) {
    const eng::DataPaths* data = eng::DataPaths::current();
    eng::NavMesh::buildFromScene(s, navSettings(),
                                 {.shipped = shipped, .file = data ? data->directory() + "/navigation.bin" : ""});
}

}  // namespace house
