/*
 * Gives the input system, if the engine has one, sole ownership of a new pointer route, and
 * registers the script commands either way.
 */
#include "engine/controls/player_controls.h"

#include <memory>

#include "engine/controls/player_commands.h"
#include "engine/controls/ui_pointer_route.h"
#include "engine/input/input_system.h"
#include "engine/scene/engine.h"

namespace eng {

void installPlayerControls(Engine& engine) {
    if (InputSystem* input = engine.subsystem<InputSystem>())
        input->setPointerRoute(std::make_unique<UiPointerRoute>());
    registerPlayerCommands(engine.automation());
}

}  // namespace eng
