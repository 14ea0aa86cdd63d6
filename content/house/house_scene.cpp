#include "content/house/house_scene.h"

#include "content/house/house_steps.h"
#include "content/levels/gameplay_parts.h"

void addHouseSceneSteps(eng::SceneRecipe& r) {
    r.step("house", house::buildShell);
    r.step("furniture", gameplay::buildPuzzleProps);
    r.step("yard", house::buildYard);
    // After everything static, before the characters whose agents need the mesh.
    r.step("navigation", house::buildNavigation);
}
