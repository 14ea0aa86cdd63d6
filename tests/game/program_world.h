#pragma once
// The program's services, as the app adds them, without a window, and the shipped scenes registered.
#include "content/game_scenes.h"
#include "engine/controls/player_controls.h"
#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_system.h"
#include "tests/game/game_test_support.h"

class ProgramWorld : public GameWorld {
public:
    ProgramWorld() {
        engine.addSubsystem<eng::InputSystem>();
        engine.addSubsystem<eng::UiSystem>();
        engine.addSubsystem<eng::PhysicsWorld>();
        engine.addSubsystem<eng::NavigationSystem>();
        eng::installPlayerControls(engine);
        registerGameScenes(engine.scenes());
    }
};
