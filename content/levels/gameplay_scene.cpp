// "GamePlay": the house and its yard holding all fifteen levels. The three groups' builders run
// as loading steps in this order, so the loading bar moves through the geometry, the navigation
// mesh, the characters and the screens.
#include "content/house/house_scene.h"
#include "content/levels/gameplay_parts.h"
#include "content/levels/level_parts.h"
#include "content/scene_builders.h"

void addGamePlaySceneSteps(eng::SceneRecipe& r) {
    addHouseSceneSteps(r);
    r.step("player", level::buildPlayer);
    r.step("characters", gameplay::buildCharacters);
    r.step("story intro", gameplay::buildStoryIntro);
    r.step("screens", level::buildHudAndPanels);
    r.step("puzzle screens", gameplay::buildPuzzleHud);
    r.step("levels", level::buildLevels);
    r.step("puzzles", gameplay::wirePuzzles);
    r.step("characters wiring", gameplay::wireCharacters);
}
