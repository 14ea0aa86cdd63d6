#pragma once
// Input: what game code reads, from anywhere, about this frame's input. Forwards to the current
// engine's InputSystem; without one every key reads up, every axis 0 and the pointer list empty.
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/pointer.h"

namespace eng {

class Input {
public:
    // Held this frame (keyboard, mouse buttons, gamepad, on-screen key buttons, scripts).
    static bool getKey(KeyCode k);
    // Went down / up between the last frame and this one.
    static bool getKeyDown(KeyCode k);
    static bool getKeyUp(KeyCode k);
    // "Horizontal" (right positive) or "Vertical" (forward positive), -1..1.
    static float getAxis(std::string_view axisName);
    // Fingers on the screen and the mouse acting as one (left button held, pointer free).
    static const std::vector<Pointer>& pointers();
    static int pointerCount() { return static_cast<int>(pointers().size()); }
};

}  // namespace eng
