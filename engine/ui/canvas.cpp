/*
 * Keeps one list of woken canvases and works out how many window pixels a canvas unit covers.
 * awake adds a canvas to the list; onDestroy and the destructor both remove it through unregister,
 * where the registered_ flag turns a repeated call into a no-op.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace eng {
namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

// A copy starts unregistered: it joins the list when it wakes.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      referenceResolution(other.referenceResolution),
      scaleMode(other.scaleMode),
      matchWidthOrHeight(other.matchWidthOrHeight),
      sortOrder(other.sortOrder) {}

Canvas::~Canvas() { unregister(); }

float Canvas::scaleFactorFor(glm::vec2 windowPx) const {
    // Raising both sizes to at least 1 avoids dividing by zero or taking the logarithm of zero for
    // an empty window.
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    const glm::vec2 win = glm::max(windowPx, glm::vec2(1.0f));
    switch (scaleMode) {
        case CanvasScaleMode::ConstantPixelSize:
            return 1.0f;
        case CanvasScaleMode::ShrinkToFit:
            return std::min(win.x / ref.x, win.y / ref.y);
        case CanvasScaleMode::MatchWidthAndHeight:
        default: {
            const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logW = std::log2(win.x / ref.x);
            const float logH = std::log2(win.y / ref.y);
            // With t = 0.5, a 3840×1080 window against 1920×1080 has logs 1 and 0, giving 2^0.5,
            // about 1.41.
            return std::exp2(logW + (logH - logW) * t);
        }
    }
}

bool Canvas::isRoot() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::awake() {
    if (!registered_) {
        registry().push_back(this);
        registered_ = true;
    }
}

void Canvas::onDestroy() { unregister(); }

void Canvas::unregister() {
    if (!registered_) return;
    auto& r = registry();
    // remove keeps the remaining canvases in wake order.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    registered_ = false;
}

const std::vector<Canvas*>& Canvas::all() { return registry(); }

}  // namespace eng
