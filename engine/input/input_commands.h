#pragma once
// The input's script command:
//   key KEY down|up     presses or releases a key, as the keyboard would (seen from the next frame)
namespace eng {

class Automation;
class InputSystem;

// `input` must outlive the registry (both are owned by the engine).
void registerInputCommands(Automation& automation, InputSystem& input);

}  // namespace eng
