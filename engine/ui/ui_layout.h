#pragma once
// The layout maths shared by the per-frame pass and one-off queries: where a canvas and its
// widgets land in window pixels.
#include <glm/glm.hpp>
#include <optional>

#include "engine/ui/ui_rect.h"

namespace eng {

class Canvas;
class GameObject;
class RectTransform;
class SafeAreaFrame;

// One laid-out widget: its own rectangle (canvas units, y up, origin at the pivot) and the affine
// map from those units to window pixels (top-left origin, y down).
struct UiFrame {
    glm::mat3 toWindow{1.0f};
    UiRect rect;
    float canvasScale = 1.0f;
};

struct UiLayout {
    // A root canvas covering a window of `windowPx`.
    static UiFrame canvasFrame(const Canvas& canvas, glm::vec2 windowPx);
    // A child of `parent`. `rt` may be null: the child then fills its parent.
    // `anchorPoint` (optional) receives the pivot's position in the parent's units without
    // anchoredPosition, which setScreenPosition needs.
    static UiFrame childFrame(const UiFrame& parent, const RectTransform* rt, const GameObject& child,
                              glm::vec2* anchorPoint = nullptr);
    // A widget or root canvas with a SafeAreaFrame: laid out over the safe part of `bounds`
    // (window pixels: the window for a root canvas, the parent's bounds for a widget), whatever
    // its RectTransform or the canvas's scale mode say.
    static UiFrame safeAreaFrame(const UiRect& bounds, const SafeAreaFrame& safe);
    // Lays out `object` on its own by walking its parents up to the root canvas; nullopt when it
    // is not under a canvas. Also fills `parentFrame` and `anchorPoint` when given.
    static std::optional<UiFrame> frameOf(const GameObject& object, glm::vec2 windowPx, UiFrame* parentFrame = nullptr,
                                          glm::vec2* anchorPoint = nullptr);
    // Stores a computed frame into a RectTransform's results.
    static void store(RectTransform& rt, const UiFrame& frame);
    static glm::vec2 apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }
    // Bounds of a rectangle after an affine map.
    static UiRect bounds(const glm::mat3& m, const UiRect& r);
};

}  // namespace eng
