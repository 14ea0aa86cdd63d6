#pragma once
// Slider: a value between minValue and maxValue that the player sets by dragging along a track
// (finger or mouse; a tap jumps there), or in steps with the arrows or a stick while it has the
// menu focus. The value shows as text beside the track.
//
// The slider's object carries a Button as well: the button gives it the menu focus and makes it
// count as something a tap can reach, while the pointer goes to the slider itself (a pointer
// handler on the same object as a button takes the pointer; see UiTree::hitTest).
//
// build() makes the parts under the slider's object: the track on the left, its filled part,
// the handle, and the value text at the right end.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/pointer_handler.h"

namespace eng {

class GameObject;
class RectTransform;
class Text;

struct SliderLook {
    glm::vec4 track{0.0f, 0.0f, 0.0f, 0.45f};
    glm::vec4 fill{1.0f, 0.48f, 0.10f, 1.0f};
    glm::vec4 handle{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
    float trackHeight = 22.0f;  // canvas units
    float handleSize = 64.0f;
    float valueWidth = 150.0f;  // the value text's width at the right end
    float fontSize = 44.0f;
};

class Slider : public Component, public PointerHandler {
    ENG_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // The size of one keyboard or stick step, and the grid values snap to (0: no snapping).
    float step = 0.1f;
    // The value's text; by default the shortest decimal form.
    std::function<std::string(float)> format;
    // Called after the player changed the value (drag, tap or step), with the new value.
    std::vector<std::function<void(float)>> onValueChanged;

    Ref<RectTransform> track;
    Ref<RectTransform> fillPart;
    Ref<RectTransform> handle;
    Ref<Text> valueText;

    // Makes the parts under `go` (which must have a RectTransform) and adds the Slider and its
    // focus Button there.
    static Slider& build(GameObject& go, float minValue, float maxValue, float step, float value,
                         const SliderLook& look = {});

    float value() const { return value_; }
    // Sets the value as the program's own change: clamped, shown as it is (off the step grid
    // too, so a setting stored between steps shows what is in force), no listeners.
    void setValue(float v);
    // The player's change: clamped and snapped to the step grid, then the listeners if the value
    // changed.
    void setValueByPlayer(float v);
    // Moves by `steps` steps (the arrows and the stick); from a value between two steps the first
    // step goes to the neighbouring one on that side.
    void stepBy(int steps);
    // The value under a window pixel (its x along the track).
    float valueAt(glm::vec2 windowPx) const;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void awake() override { show(); }

private:
    float clampToRange(float v) const;
    float clampAndSnap(float v) const;
    void show();
    float value_ = 0.0f;
    int pointerId_ = kNone;
    static constexpr int kNone = -1000000;
};

}  // namespace eng
