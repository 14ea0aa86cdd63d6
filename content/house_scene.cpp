#include "content/house_scene.h"

#include "content/house_steps.h"

void addHouseSceneSteps(eng::SceneRecipe& r) {
    r.step("house", house::buildShell);
    r.step("furniture", house::buildFurniture);
    r.step("yard", house::buildYard);
    // After everything static, before the characters whose agent needs the mesh.
    r.step("navigation", house::buildNavigation);
    r.step("characters", house::buildCharacters);
}
