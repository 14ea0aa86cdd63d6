#pragma once
// Graphic: a component that draws into the UI's draw list (Image, Text).
// raycastTarget makes the widget's rectangle take taps: a tap on it stops there, so an active
// panel blocks whatever lies behind it.
#include <glm/glm.hpp>

#include "engine/render/ui_draw_list.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace eng {

// What a graphic needs to draw itself: its rectangle in its own units (canvas units, y up, origin
// at the pivot), the map to window pixels, the tint from buttons above it, and the canvas scale.
struct UiDrawContext {
    UiDrawList& list;
    const glm::mat3& toWindow;
    UiRect rect;
    glm::vec4 tint{1.0f};
    float canvasScale = 1.0f;
};

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    virtual void draw(UiDrawContext& ctx) const = 0;
};

}  // namespace eng
