/*
 * Computes where canvases and widgets land in the window, as a rectangle in local units plus a
 * matrix to window pixels. A root frame comes from the canvas scale or the safe area, and child
 * frames are then derived from parent to child by multiplying matrices. frameOf runs that chain
 * for a single object.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"

namespace eng {

UiFrame UiLayout::canvasFrame(const Canvas& canvas, glm::vec2 windowPx) {
    // At scale 2, a 1920 by 1080 window becomes a 960 by 540 canvas; its point (0, 0) maps to
    // pixel (0, 1080) and (960, 540) to (1920, 0).
    const float s = canvas.scaleFactorFor(windowPx);
    UiFrame f;
    f.canvasScale = s;
    // Canvas units (origin bottom-left, y up) to window pixels (origin top-left, y down).
    f.toWindow = glm::mat3(glm::vec3(s, 0, 0), glm::vec3(0, -s, 0), glm::vec3(0, windowPx.y, 1));
    f.rect = {glm::vec2(0.0f), windowPx / s};
    return f;
}

// Without a RectTransform the defaults stretch the child over its parent, but the Transform's
// position, rotation and scale still apply.
UiFrame UiLayout::childFrame(const UiFrame& parent, const RectTransform* rt, const GameObject& child,
                             glm::vec2* anchorPoint) {
    const glm::vec2 aMin = rt ? rt->anchorMin : glm::vec2(0.0f);
    const glm::vec2 aMax = rt ? rt->anchorMax : glm::vec2(1.0f);
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 sizeDelta = rt ? rt->sizeDelta : glm::vec2(0.0f);
    const glm::vec2 anchored = rt ? rt->anchoredPosition : glm::vec2(0.0f);

    const Transform& t = child.transform();
    const glm::vec3 lp = t.localPosition();
    const glm::vec3 ls = t.localScale();

    const UiRect& pr = parent.rect;
    const glm::vec2 lo = pr.min + aMin * pr.size();
    const glm::vec2 hi = pr.min + aMax * pr.size();
    // sizeDelta is added to the span between the anchors. In a parent 100 wide, anchors 0 and 1
    // with a delta of -20 give 80; both anchors at 0.5 with a delta of 20 give 20.
    const glm::vec2 size = (hi - lo) + sizeDelta;
    const glm::vec2 anchorRef = lo + (hi - lo) * pivot + glm::vec2(lp.x, lp.y);
    const glm::vec2 pivotPos = anchorRef + anchored;
    if (anchorPoint) *anchorPoint = anchorRef;

    // Only the turn about z applies on a flat canvas; most widgets have none.
    float c = 1.0f, s = 0.0f;
    const glm::quat q = t.localRotation();
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
        const glm::vec3 xAxis = q * glm::vec3(1, 0, 0);
        const float angle = std::atan2(xAxis.y, xAxis.x);
        c = std::cos(angle);
        s = std::sin(angle);
    }
    // Scales first, then turns, then moves to the pivot, so the child's origin is its pivot and
    // both scale and rotation happen around it.
    const glm::mat3 local(glm::vec3(c * ls.x, s * ls.x, 0), glm::vec3(-s * ls.y, c * ls.y, 0), glm::vec3(pivotPos, 1));
    UiFrame f;
    f.canvasScale = parent.canvasScale;
    f.toWindow = parent.toWindow * local;
    f.rect = {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
    return f;
}

UiFrame UiLayout::safeAreaFrame(const UiRect& within, const SafeAreaFrame& safe) {
    const UiRect area = SafeArea::rectIn(within);
    const glm::vec2 ref = glm::max(safe.referenceSize, glm::vec2(1.0f));
    const glm::vec2 px = glm::max(area.size(), glm::vec2(1.0f));
    // The smaller ratio makes the reference size fit both ways. For an area of 2000 by 1200 and a
    // reference of 1000 by 500 the scale is 2: Stretch widens the frame to 1000 by 600 units,
    // otherwise it stays 1000 by 500, centred with 100 pixels free above and below.
    const float s = std::min(px.x / ref.x, px.y / ref.y);
    const glm::vec2 size = safe.mode == SafeAreaFrame::Mode::Stretch ? px / s : ref;
    // The frame's bottom-left corner in window pixels (y down), the origin of its units.
    const glm::vec2 origin(area.center().x - size.x * s * 0.5f, area.center().y + size.y * s * 0.5f);
    UiFrame f;
    f.canvasScale = s;
    f.toWindow = glm::mat3(glm::vec3(s, 0, 0), glm::vec3(0, -s, 0), glm::vec3(origin, 1));
    f.rect = {glm::vec2(0.0f), size};
    return f;
}

std::optional<UiFrame> UiLayout::frameOf(const GameObject& object, glm::vec2 windowPx, UiFrame* parentFrame,
                                         glm::vec2* anchorPoint) {
    std::vector<const GameObject*> chain;  // object first, root canvas last
    const Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if (auto* c = o->getComponent<Canvas>(); c && c->isRoot()) {
            root = c;
            break;
        }
    }
    if (!root) return std::nullopt;
    const auto* rootSafe = chain.back()->getComponent<SafeAreaFrame>();
    UiFrame frame =
        rootSafe ? safeAreaFrame(UiRect{glm::vec2(0.0f), windowPx}, *rootSafe) : canvasFrame(*root, windowPx);
    UiFrame parent = frame;
    // For the root canvas itself the loop below does not run, so the parent frame reported is its
    // own and the anchor its bottom-left corner.
    glm::vec2 anchor = frame.rect.min;
    // Starts at the root's direct child and ends at the object, index 0, since each frame needs
    // its parent's finished one.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        parent = frame;
        if (const auto* safe = chain[i]->getComponent<SafeAreaFrame>()) {
            // Only the parent's bounds in the window are used, so its rotation and scale do not
            // carry over into a safe-area frame.
            frame = safeAreaFrame(bounds(parent.toWindow, parent.rect), *safe);
            anchor = frame.rect.min;
        } else {
            frame = childFrame(parent, chain[i]->getComponent<RectTransform>(), *chain[i], &anchor);
        }
    }
    if (parentFrame) *parentFrame = parent;
    if (anchorPoint) *anchorPoint = anchor;
    return frame;
}

void UiLayout::store(RectTransform& rt, const UiFrame& frame) {
    rt.laidOut_ = true;
    rt.rect_ = frame.rect;
    rt.toWindow_ = frame.toWindow;
    rt.canvasScale_ = frame.canvasScale;
}

UiRect UiLayout::bounds(const glm::mat3& m, const UiRect& r) {
    // All four corners are needed: the y flip or a rotation means min and max no longer map to the
    // extremes.
    const glm::vec2 c[4] = {apply(m, r.min), apply(m, {r.max.x, r.min.y}), apply(m, r.max),
                            apply(m, {r.min.x, r.max.y})};
    UiRect out{c[0], c[0]};
    for (const auto& p : c) {
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

}  // namespace eng
