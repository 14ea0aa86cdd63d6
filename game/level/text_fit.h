#pragma once
// Setting a text at the size its box has room for: a long objective is set smaller rather than
// spilling over the caption above it or the button below.
#include "engine/ui/text.h"

namespace level {

// How small a long text may be set (canvas units of the 1920 x 1080 box) and still read well.
inline constexpr float kSmallestReadableSize = 30.0f;

// Sets `t`'s font size to the largest from `largest` down to `smallest` at which its text, broken
// into lines as wide as its widget, takes no more than the widget's height (with a little room
// for the rounding of the window's scale). The smallest size when none fits. Returns the size.
float fitFontSize(eng::Text& t, float largest, float smallest);

}  // namespace level
