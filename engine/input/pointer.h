#pragma once
// One finger on the screen (or the mouse acting as one), as the pointer list reports it.
#include <glm/glm.hpp>

namespace eng {

enum class PointerPhase {
    Began,       // went down this frame
    Moved,       // moved this frame
    Stationary,  // held without moving this frame
    Ended,       // lifted this frame; gone from the list next frame
    Canceled,    // lost without a lift (focus lost); gone next frame
};

struct Pointer {
    int id = 0;                // fingers 0, 1, 2… (lowest free); the mouse is kMousePointerId
    glm::vec2 position{0.0f};  // window pixels, origin top-left, y down
    glm::vec2 delta{0.0f};     // pixels moved this frame
    PointerPhase phase = PointerPhase::Began;
    bool takenByUi = false;  // the UI took it when it went down (a widget under it wanted it)
};

// The id the mouse has when it acts as a finger (left button held, pointer not captured).
inline constexpr int kMousePointerId = -1;

}  // namespace eng
