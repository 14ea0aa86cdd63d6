/*
 * Sets a widget's anchors for common placements and converts points between its own units and
 * window pixels. The conversions read the matrix and rectangle stored by the last layout, while
 * setScreenPosition computes the parent's frame afresh, solves for anchoredPosition and stores the
 * new result.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/screen.h"
#include "engine/ui/ui_layout.h"

namespace eng {

void RectTransform::stretch(float inset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    // Negative because the anchors already span the parent: an inset of 10 in a parent 200 wide
    // gives -20, so 180 remain.
    sizeDelta = glm::vec2(-2.0f * inset);
    anchoredPosition = glm::vec2(0.0f);
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

UiRect RectTransform::windowRect() const { return UiLayout::bounds(toWindow_, rect_); }

glm::vec2 RectTransform::localToWindow(glm::vec2 local) const { return UiLayout::apply(toWindow_, local); }

glm::vec2 RectTransform::windowToLocal(glm::vec2 px) const {
    // A widget scaled to zero has no inverse matrix, so its centre stands in for every pixel.
    if (std::abs(glm::determinant(toWindow_)) < 1e-12f) return rect_.center();
    return UiLayout::apply(glm::inverse(toWindow_), px);
}

void RectTransform::setScreenPosition(glm::vec2 pxFromBottomLeft) {
    const glm::vec2 window(Screen::width(), Screen::height());
    UiFrame parent;
    glm::vec2 anchorRef;
    auto frame = UiLayout::frameOf(gameObject(), window, &parent, &anchorRef);
    if (!frame || std::abs(glm::determinant(parent.toWindow)) < 1e-12f) return;
    // Flips y: in a window 1080 high, 100 from the bottom is 980 from the top.
    const glm::vec2 targetPx(pxFromBottomLeft.x, window.y - pxFromBottomLeft.y);
    const glm::vec2 inParent = UiLayout::apply(glm::inverse(parent.toWindow), targetPx);
    anchoredPosition = inParent - anchorRef;
    // Keep the computed results in step so reads this frame see the new place.
    UiFrame moved = UiLayout::childFrame(parent, this, gameObject());
    UiLayout::store(*this, moved);
}

}  // namespace eng
