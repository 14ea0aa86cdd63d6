#include "engine/ui/safe_area.h"

#include <algorithm>
#include <typeinfo>

#include "engine/scene/engine.h"

namespace eng {
namespace {
// The current engine's, so a fresh engine starts with none; without an engine, one of their own.
SafeAreaInsets& stored() {
    if (Engine* e = Engine::current()) return e->typeState<SafeAreaInsets>(typeid(SafeArea));
    static SafeAreaInsets withoutEngine;
    return withoutEngine;
}
}  // namespace

void SafeArea::setInsets(SafeAreaInsets insets) {
    insets.left = std::max(insets.left, 0.0f);
    insets.top = std::max(insets.top, 0.0f);
    insets.right = std::max(insets.right, 0.0f);
    insets.bottom = std::max(insets.bottom, 0.0f);
    stored() = insets;
}

SafeAreaInsets SafeArea::insets() { return stored(); }

UiRect SafeArea::rectIn(const UiRect& window) {
    const SafeAreaInsets in = stored();
    UiRect r{window.min + glm::vec2(in.left, in.top), window.max - glm::vec2(in.right, in.bottom)};
    // Insets wider than the window leave an empty area at the window's centre.
    if (r.max.x < r.min.x) r.min.x = r.max.x = window.center().x;
    if (r.max.y < r.min.y) r.min.y = r.max.y = window.center().y;
    return r;
}

}  // namespace eng
