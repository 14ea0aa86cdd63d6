#pragma once
// The game's scenes by name, for the app: register them all, then open the first one.
#include <string>

#include "engine/scene/scene_manager.h"

void registerGameScenes(eng::SceneManager& scenes);
// The scene the application opens with; nothing loads it by name.
std::string firstSceneName();
