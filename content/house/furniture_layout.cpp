#include "content/house/furniture_layout.h"

#include <utility>
#include <vector>

#include "content/house/furniture_checks.h"
#include "content/house/house_data.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/platform/log.h"

namespace house {

const FurnitureTable* FurnitureLayout::of(const eng::Scene& s) {
    const eng::GameObject* root = s.root("Furniture");
    const FurnitureLayout* layout = root ? root->getComponent<FurnitureLayout>() : nullptr;
    return layout ? &layout->table : nullptr;
}

void FurnitureLayout::start() {
    eng::NavMesh* mesh = eng::NavMesh::current();
    if (source.empty() || !mesh) return;  // the built-in table's reach is checked by the tests
    // Every doorway open while it checks: a spot behind a door that this level keeps locked is one
    // another level sends the player to.
    std::vector<std::pair<const eng::NavMeshObstacle*, bool>> doors;
    for (const auto& root : gameObject().scene().roots()) {
        std::vector<eng::NavMeshObstacle*> found;
        root->getComponentsInChildren(found, true);
        for (const eng::NavMeshObstacle* o : found) {
            doors.emplace_back(o, mesh->isBlocked(*o));
            mesh->setBlocked(*o, false);
        }
    }
    // From inside the yard's gate, where every level's ways begin.
    const YardPlan& yard = houseData().yard;
    const glm::vec3 gate{yard.gateCenter, 0.0f, yard.fence.max.y - 3.0f};
    const std::string fault = checkFurnitureReach(table, *mesh, gate);
    for (const auto& [door, blocked] : doors) mesh->setBlocked(*door, blocked);
    if (!fault.empty()) eng::log(fault + " (in " + source + ")");
}

}  // namespace house
