#pragma once
// The house and its yard as loading steps of a scene recipe: the level scene adds these before
// its own HUD so the asynchronous load shows progress through geometry, furniture, yard,
// navigation mesh and characters.
#include "engine/scene/scene.h"

void addHouseSceneSteps(eng::SceneRecipe& recipe);
