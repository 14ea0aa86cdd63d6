#pragma once
// Image: a solid or textured rectangle, optionally with rounded corners or partly filled
// (progress bars, radial timers). A solid image drawn right after text goes into the text's
// batch (coverage atlas, sampled at a fully covered texel), which draws the same. Panels are plain objects with an
// Image; with raycastTarget on (the default) an active panel blocks taps to whatever lies behind it.
#include <glm/glm.hpp>

#include "engine/render/ui_draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_shapes.h"

namespace eng {

class Image : public Graphic {
    ENG_COMPONENT(Image)
public:
    // 0: solid colour. Otherwise a TextureRegistry id (RGBA, or coverage for channels == 1).
    TextureId texture = 0;
    // Part of the texture shown: (u0, v0, u1, v1), v0 at the image's top row.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    int fillOrigin = 0;       // see ui_shapes.h
    bool fillClockwise = true;
    // Rounded corners in canvas units (0: square). Not applied to the radial fill.
    float cornerRadius = 0.0f;

    void setFillAmount(float amount);
    void draw(UiDrawContext& ctx) const override;
};

}  // namespace eng
