#pragma once
// The safe area: the part of the window that no notch, camera hole or rounded corner covers.
// Widgets a player must read or press belong inside it; backdrops may run to the window's edge.
//
// SafeArea holds the insets (window pixels from each edge; zero on a desktop) that the platform
// or the command line reports; the current engine keeps them, so a fresh engine starts with none.
// A SafeAreaFrame on a root canvas (or on a widget, over its parent's bounds) lays it out over
// the safe area instead of by its scale mode or RectTransform, in its own scale:
//   - Stretch:      the widget covers the whole safe area; one unit is 1/scale pixels, where the
//                   scale fits `referenceSize` into the safe area (so a design for 1920×1080 keeps
//                   its proportions in any window shape).
//   - FitReference: the widget is `referenceSize` units, scaled to fit inside the safe area and
//                   centred in it; what is laid out for the reference never leaves the safe area.
// Both modes use the same scale, so a widget pinned to a corner of a Stretch frame (an advert)
// and the corner of a FitReference box that holds a screen's layout keep their reference sizes.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace eng {

struct SafeAreaInsets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;  // window pixels
};

struct SafeArea {
    static void setInsets(SafeAreaInsets insets);
    static SafeAreaInsets insets();
    // The safe part of a `window` (pixels, top-left origin); never negative in size.
    static UiRect rectIn(const UiRect& window);
};

class SafeAreaFrame : public Component {
    ENG_COMPONENT(SafeAreaFrame)
public:
    enum class Mode { Stretch, FitReference };
    Mode mode = Mode::FitReference;
    glm::vec2 referenceSize{1920.0f, 1080.0f};
};

}  // namespace eng
