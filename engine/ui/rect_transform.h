#pragma once
// RectTransform: where a widget sits inside its parent's rectangle.
//
// Canvas units, y up, origin at the bottom-left of the parent's rectangle:
//   - anchorMin / anchorMax: fractions (0..1) of the parent's rectangle that the widget's corners
//     follow. Equal anchors pin the widget to a point; different ones stretch it.
//   - sizeDelta: the widget's size minus the anchors' span (the plain size when anchors are equal).
//   - pivot: the point (fraction of the widget's own size) that anchoredPosition places, and that
//     scaling and rotation turn around.
//   - anchoredPosition: the pivot's offset from the anchor point.
// The object's Transform adds to this: its local position (x, y) adds to anchoredPosition, so
// position tweens move widgets; its local scale (x, y) and rotation about z apply around the pivot.
//
// The computed values below come from the UI system's last layout (once per frame and before
// every pointer event); they read as empty before the widget's first layout.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace eng {

class RectTransform : public Component {
    ENG_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f};

    // Fills the parent's rectangle, inset by `inset` canvas units on every side.
    void stretch(float inset = 0.0f);
    // Pins the widget to one anchor point with a fixed size; the pivot follows the anchor.
    void place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));

    // --- results of the last layout ---
    bool laidOut() const { return laidOut_; }
    // The widget's rectangle in its own units: canvas units, y up, origin at the pivot.
    const UiRect& rect() const { return rect_; }
    glm::vec2 size() const { return rect_.size(); }
    // Bounds in window pixels, origin top-left, y down (after scale and rotation).
    UiRect windowRect() const;
    glm::vec2 windowCenter() const { return localToWindow(rect_.center()); }
    // Between the widget's own units and window pixels (top-left origin).
    glm::vec2 localToWindow(glm::vec2 local) const;
    glm::vec2 windowToLocal(glm::vec2 px) const;
    // Window pixels per canvas unit of the widget's canvas.
    float canvasScale() const { return canvasScale_; }

    // Moves the widget so that its pivot lands on a window point given in pixels from the
    // BOTTOM-left corner (the convention of world-to-screen projection). Lays out the chain of
    // parents first, so it works on a widget created this frame. No effect outside a canvas.
    void setScreenPosition(glm::vec2 pxFromBottomLeft);

private:
    friend class UiTree;
    friend struct UiLayout;
    bool laidOut_ = false;
    UiRect rect_;
    glm::mat3 toWindow_{1.0f};
    float canvasScale_ = 1.0f;
};

}  // namespace eng
