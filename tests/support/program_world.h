#pragma once
// The program's services, as the app adds them, without a window, and the shipped scenes registered.
#include "content/game_scenes.h"
#include "tests/support/game_world.h"
#include "tests/support/program_services.h"

class ProgramWorld : public GameWorld {
public:
    ProgramWorld() {
        testsupport::addProgramServices(engine);
        registerGameScenes(engine.scenes());
    }
};
