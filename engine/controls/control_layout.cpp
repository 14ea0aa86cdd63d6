/*
 * Scales, fades and mirrors a group of widgets, working from remembered values instead of the
 * current ones. apply() first lets record() add whatever it has not seen yet, then writes every
 * remembered item that still exists.
 */
#include "engine/controls/control_layout.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

// Placement is recorded for direct children, alpha for graphics in the whole subtree. A late
// widget is recorded as it stands at that moment, so it should arrive with its unscaled,
// unmirrored layout.
void ControlLayout::record() {
    for (auto& child : gameObject().children()) {
        auto* rt = child->getComponent<RectTransform>();
        if (!rt || std::any_of(placed_.begin(), placed_.end(), [rt](const Placed& p) { return p.rect.get() == rt; }))
            continue;
        const glm::vec3 s = child->transform().localScale();
        placed_.push_back({Ref<RectTransform>(rt), rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition,
                           glm::vec2(s.x, s.y)});
    }
    std::vector<Graphic*> graphics;
    gameObject().getComponentsInChildren<Graphic>(graphics, true);
    for (Graphic* g : graphics)
        if (std::none_of(tinted_.begin(), tinted_.end(), [g](const Tinted& t) { return t.graphic.get() == g; }))
            tinted_.push_back({Ref<Graphic>(g), g->color.a});
}

void ControlLayout::apply(float scale, float opacity, bool mirrored) {
    record();
    scale_ = scale;
    opacity_ = opacity;
    mirrored_ = mirrored;
    for (const Placed& p : placed_) {
        RectTransform* rt = p.rect.get();
        if (!rt) continue;
        // Equal anchors pin a widget to a point. Otherwise k stays 1, which leaves its recorded
        // offset and scale unscaled.
        const bool pinned = p.anchorMin == p.anchorMax;
        const float k = pinned ? scale : 1.0f;
        glm::vec2 lo = p.anchorMin, hi = p.anchorMax, pivot = p.pivot, pos = p.position * k;
        if (mirrored) {
            // The ends trade places as they flip, so min stays below max: 0.1 to 0.4 becomes 0.6
            // to 0.9.
            lo.x = 1.0f - p.anchorMax.x;
            hi.x = 1.0f - p.anchorMin.x;
            pivot.x = 1.0f - p.pivot.x;
            pos.x = -pos.x;
        }
        rt->anchorMin = lo;
        rt->anchorMax = hi;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        Transform& t = rt->gameObject().transform();
        const glm::vec3 was = t.localScale();
        t.setLocalScale({p.scale.x * k, p.scale.y * k, was.z});
    }
    for (const Tinted& t : tinted_)
        if (Graphic* g = t.graphic.get()) g->color.a = t.alpha * opacity;
}

}  // namespace eng
