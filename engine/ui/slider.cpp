/*
 * Builds a slider from plain widgets and turns pointer positions or steps into a value. A press,
 * drag or release goes through valueAt(), which reads the track's last layout, and then
 * setValueByPlayer(), which clamps, snaps, redraws and tells the listeners. setValue() skips the
 * grid and the listeners. Both end up in show(), which writes the value into the anchors of the
 * fill and handle, so the parts move at the next layout.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/compat.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

GameObject& part(GameObject& parent, const char* name) { return parent.scene().create(name, &parent); }

// A rounded shape that only shows: taps go to the slider itself.
void roundedShape(GameObject& go, const glm::vec4& color, float cornerRadius) {
    auto& image = go.addComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = false;
}

}  // namespace

Slider& Slider::build(GameObject& go, float minValue, float maxValue, float step, float value, const SliderLook& look) {
    // Left to right: the track (with its fill and handle) and the value text.
    GameObject& trackObject = part(go, "Track");
    auto& trackRect = trackObject.addComponent<RectTransform>();
    trackRect.anchorMin = {0.0f, 0.5f};
    trackRect.anchorMax = {1.0f, 0.5f};
    trackRect.pivot = {0.0f, 0.5f};
    const float inset = look.handleSize * 0.5f;  // the handle's middle reaches both ends
    // With the default look the inset is 32, so a row 1000 units wide gets a track of 1000 - (150
    // + 64) = 786, from 32 to 818. At the far end the handle reaches 850, just where the value
    // text begins.
    trackRect.sizeDelta = {-(look.valueWidth + 2.0f * inset), look.trackHeight};
    trackRect.anchoredPosition = {inset, 0.0f};
    roundedShape(trackObject, look.track, look.trackHeight * 0.5f);

    GameObject& fillObject = part(trackObject, "Fill");
    auto& fillRect = fillObject.addComponent<RectTransform>();
    // Both x anchors start at 0 with no sizeDelta, so the fill has no width until show() moves
    // anchorMax.x.
    fillRect.anchorMin = {0.0f, 0.0f};
    fillRect.anchorMax = {0.0f, 1.0f};
    fillRect.pivot = {0.0f, 0.5f};
    fillRect.sizeDelta = {0.0f, 0.0f};
    roundedShape(fillObject, look.fill, look.trackHeight * 0.5f);

    GameObject& handleObject = part(trackObject, "Handle");
    auto& handleRect = handleObject.addComponent<RectTransform>();
    handleRect.anchorMin = handleRect.anchorMax = {0.0f, 0.5f};
    handleRect.pivot = {0.5f, 0.5f};
    handleRect.sizeDelta = glm::vec2(look.handleSize);
    roundedShape(handleObject, look.handle, look.handleSize * 0.5f);

    GameObject& textObject = part(go, "Value");
    auto& textRect = textObject.addComponent<RectTransform>();
    textRect.anchorMin = {1.0f, 0.0f};
    textRect.anchorMax = {1.0f, 1.0f};
    textRect.pivot = {1.0f, 0.5f};
    textRect.sizeDelta = {look.valueWidth, 0.0f};
    auto& text = textObject.addComponent<Text>();
    text.fontSize = look.fontSize;
    text.color = look.text;
    text.alignment = TextAlign::MiddleRight;
    text.style = FontStyle::Bold;
    text.wrap = false;
    text.raycastTarget = false;

    // The whole row takes the pointer: an invisible image under the parts.
    go.addComponent<Image>().color = glm::vec4(0.0f);
    go.addComponent<Button>();
    auto& s = go.addComponent<Slider>();
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.step = step;
    s.track = &trackRect;
    s.fillPart = &fillRect;
    s.handle = &handleRect;
    s.valueText = &text;
    // Comes last because it clamps to the range and show() skips references that are still empty.
    s.setValue(value);
    return s;
}

float Slider::clampToRange(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // The ends may be given in either order. NaN and both infinities become the lower end.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

float Slider::clampAndSnap(float v) const {
    v = clampToRange(v);
    // The grid starts at minValue, not at zero. The second clamp catches rounding past the end:
    // for 0..1 with step 0.6, a value of 1 rounds to 2 steps, 1.2, and comes back to 1.
    if (step > 0.0f) v = clampToRange(minValue + std::round((v - minValue) / step) * step);
    return v;
}

void Slider::setValue(float v) {
    value_ = clampToRange(v);
    show();
}

void Slider::stepBy(int steps) {
    if (steps == 0) return;
    if (step <= 0.0f) return setValueByPlayer(value_ + static_cast<float>(steps) * step);
    const float along = (value_ - minValue) / step;  // in steps from the start
    const float nearest = std::round(along);
    float target = nearest + static_cast<float>(steps);
    // From 0.25 with step 0.1 (along = 2.5), +1 gives 0.3, -1 gives 0.2 and +2 gives 0.4. The
    // tolerance keeps float error from making a value on the grid look off it, which could waste a
    // step on reaching the same value.
    if (std::abs(along - nearest) > 1e-3f)  // between two steps: the one on that side counts as the first
        target = (steps > 0 ? std::ceil(along) : std::floor(along)) + static_cast<float>(steps - (steps > 0 ? 1 : -1));
    setValueByPlayer(minValue + target * step);
}

void Slider::setValueByPlayer(float v) {
    const float before = value_;
    value_ = clampAndSnap(v);
    show();
    // Compared after snapping, so a drag within one step stays silent.
    if (value_ == before) return;
    auto listeners = onValueChanged;  // a listener may change the list
    for (auto& fn : listeners)
        if (fn) engine().guarded(*this, "onValueChanged", [&] { fn(value_); });
}

float Slider::valueAt(glm::vec2 windowPx) const {
    const RectTransform* t = track.get();
    // Without a usable layout there is nothing to measure against, so the current value stands.
    if (!t || !t->laidOut() || t->rect().width() <= 0.0f) return value_;
    const UiRect r = t->rect();
    const float along = std::clamp((t->windowToLocal(windowPx).x - r.min.x) / r.width(), 0.0f, 1.0f);
    return minValue + along * (maxValue - minValue);
}

void Slider::show() {
    const float span = maxValue - minValue;
    // An empty range shows as 0 instead of dividing by zero; a reversed one still gives 0..1, as
    // both differences change sign.
    const float t = span != 0.0f ? std::clamp((value_ - minValue) / span, 0.0f, 1.0f) : 0.0f;
    if (RectTransform* f = fillPart.get()) f->anchorMax.x = t;
    if (RectTransform* h = handle.get()) h->anchorMin.x = h->anchorMax.x = t;
    if (Text* text = valueText.get()) text->text = format ? format(value_) : shortestText(value_);
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (pointerId_ != kNone) return;  // one finger at a time
    pointerId_ = e.pointerId;
    setValueByPlayer(valueAt(e.position));
}

void Slider::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId == pointerId_) setValueByPlayer(valueAt(e.position));
}

void Slider::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != pointerId_) return;
    setValueByPlayer(valueAt(e.position));
    // Until this is cleared, onPointerDown() turns every new press away.
    pointerId_ = kNone;
}

}  // namespace eng
