#pragma once
// The engine services the program adds before its first scene, in its frame order (input, UI,
// physics, navigation, the player's controls), for tests and benchmarks that run the shipped
// scenes without the program around them. Sound and the renderer are theirs to add: headless or
// recorded, with a window or without.
#include "engine/controls/player_controls.h"
#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"

namespace testsupport {

inline void addProgramServices(eng::Engine& engine) {
    engine.addSubsystem<eng::InputSystem>();
    engine.addSubsystem<eng::UiSystem>();
    engine.addSubsystem<eng::PhysicsWorld>();
    engine.addSubsystem<eng::NavigationSystem>();
    eng::installPlayerControls(engine);  // the UI's pointer route, look, goto and aim
}

}  // namespace testsupport
