#pragma once
// The screen's reading check: what a player reads must fit where it is drawn. Over the UI as it
// is laid out now, at the window's size, every shown text
//   - lies inside the window,
//   - lies inside its box (the nearest backing image it sits on, or the window) with a margin,
//   - stays off every other text, off every box of another text and off every button it is not
//     part of, with that margin to the buttons,
// where texts are compared only with what shares their layer (one canvas, under the same
// full-screen shade: a panel hides what lies behind its shade). A fault is one line naming the
// text, what it runs into and by how many pixels.
#include <string>
#include <vector>

namespace eng {
class UiSystem;
}

namespace level {

// The margin a text keeps from its box's edges and from buttons: this share of its font size,
// up to a most (canvas units) that big display digits need no more than.
inline constexpr float kTextMarginShare = 0.25f;
inline constexpr float kTextMarginMost = 16.0f;

std::vector<std::string> layoutFaults(eng::UiSystem& ui);

}  // namespace level
