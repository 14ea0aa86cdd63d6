#pragma once
// One builder per scene; each fills a fresh scene with its objects and wires their fields.
#include "engine/scene/scene.h"

void buildStartScene(eng::Scene& s);
void buildMainMenuScene(eng::Scene& s);
void buildModSelectionScene(eng::Scene& s);
void buildLevelSelectionScene(eng::Scene& s);
void buildLoadingScene(eng::Scene& s);
// The level scene is built over several steps so the loading bar has progress to show.
void addGamePlaySceneSteps(eng::SceneRecipe& recipe);
