/*
 * Ties scene names to the recipes that build them. Simple screens go through oneStep as a single
 * "build" step, while GamePlay adds its own series of steps.
 */
#include "content/game_scenes.h"

#include "content/scene_builders.h"

namespace {
void oneStep(eng::SceneManager& scenes, const std::string& name, void (*build)(eng::Scene&)) {
    // The function pointer is captured by value, so the lambda can outlive this call.
    scenes.registerScene(name, [build](eng::SceneRecipe& r) { r.step("build", build); });
}
}  // namespace

std::string firstSceneName() { return "Start"; }

void registerGameScenes(eng::SceneManager& scenes) {
    oneStep(scenes, firstSceneName(), buildStartScene);
    oneStep(scenes, "MainMenu", buildMainMenuScene);
    oneStep(scenes, "ModSelection", buildModSelectionScene);
    oneStep(scenes, "LevelSelection", buildLevelSelectionScene);
    oneStep(scenes, "Loading", buildLoadingScene);
    scenes.registerScene("GamePlay", addGamePlaySceneSteps);
}
