#pragma once
// The input's script commands:
//   key KEY down|up     presses or releases a key, as the keyboard would (seen from the next frame)
//   look YAW PITCH      turns the active first-person controller's view at once by these degrees
//                       (positive yaw turns right, positive pitch looks up)
namespace eng {

class Automation;
class InputSystem;

// `input` must outlive the registry (both are owned by the engine).
void registerInputCommands(Automation& automation, InputSystem& input);

}  // namespace eng
