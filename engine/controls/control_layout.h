#pragma once
// ControlLayout: the player's size, opacity and side for the widgets directly under its object
// (the on-screen control kit, or a HUD's group of action buttons).
//   - scale: each pinned widget grows about its anchor, so it keeps its corner and its share of
//     the margin; stretched ones (the look pad) keep their area;
//   - opacity: multiplies the alpha of every graphic below, as the widgets were built;
//   - mirrored: left and right swap (anchors, pivots and offsets), so the left thumb gets what the
//     right one had.
// The layout as built is remembered on the first apply (and for widgets added later, when they
// are first seen), so applying again never compounds.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {

class Graphic;
class RectTransform;

class ControlLayout : public Component {
    ENG_COMPONENT(ControlLayout)
public:
    void apply(float scale, float opacity, bool mirrored);
    float scale() const { return scale_; }
    float opacity() const { return opacity_; }
    bool mirrored() const { return mirrored_; }

private:
    struct Placed {
        Ref<RectTransform> rect;
        glm::vec2 anchorMin, anchorMax, pivot, position, scale;
    };
    struct Tinted {
        Ref<Graphic> graphic;
        float alpha;
    };
    void record();
    std::vector<Placed> placed_;
    std::vector<Tinted> tinted_;
    float scale_ = 1.0f, opacity_ = 1.0f;
    bool mirrored_ = false;
};

}  // namespace eng
