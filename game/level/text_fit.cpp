#include "game/level/text_fit.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace level {
namespace {

// Text is measured at one pixel a unit and drawn at the window's scale, a little wider or taller.
constexpr float kRoom = 0.92f;
constexpr float kStep = 2.0f;

}  // namespace

float fitFontSize(eng::Text& t, float largest, float smallest) {
    const auto* rt = t.gameObject().getComponent<eng::RectTransform>();
    const glm::vec2 box = rt ? (rt->laidOut() ? rt->size() : rt->sizeDelta) : glm::vec2(0.0f);
    float size = largest;
    if (box.x > 0.0f && box.y > 0.0f) {
        while (size > smallest) {
            const glm::vec2 need = eng::Text::measure(t.text, size, t.style, box.x * kRoom);
            if (need.x <= box.x * kRoom && need.y <= box.y * kRoom) break;
            size = std::max(smallest, size - kStep);
        }
    }
    t.fontSize = size;
    return size;
}

}  // namespace level
