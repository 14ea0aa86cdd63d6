#pragma once
// The player's controls joined to an engine: the input system's pointers go to the UI and its
// on-screen kit, the mouse is captured for looking, and the script commands that move and turn
// the player are registered (look, goto, aim; see player_commands.h). Call once, after the
// input system was added (without one only the commands are registered).
namespace eng {

class Engine;

void installPlayerControls(Engine& engine);

}  // namespace eng
