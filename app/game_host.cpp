#include "app/game_host.h"

#include <SDL.h>

#include "app/command_line.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace app {

GameHost::GameHost(eng::Engine& engine, const Options& options, eng::Window* window)
    : engine_(engine), options_(options), window_(window) {}

GameHost::~GameHost() = default;

void GameHost::start() {
    engine_.scenes().registerScene("Start", [](eng::SceneRecipe&) {});
    engine_.scenes().loadSceneNow("Start");
}

void GameHost::handleEvent(const SDL_Event&) {}

}  // namespace app
