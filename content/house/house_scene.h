#pragma once
// The house and its yard as loading steps of a scene recipe: the shell, the furniture with the
// puzzles' props, the yard and the navigation mesh over all of it. "GamePlay" starts with these,
// and tests and benchmarks build the same house with them.
#include "engine/scene/scene.h"

void addHouseSceneSteps(eng::SceneRecipe& recipe);
