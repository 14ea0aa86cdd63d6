#pragma once
// LookPad: the area the right thumb drags on to look around. A component on a UI Image (usually
// transparent, covering the right half of the screen). The first finger down on it looks; others
// are ignored until it is lifted. A drag across the screen's height turns degreesPerScreenHeight
// at sensitivity 1, whatever the screen's pixel density.
#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"

namespace eng {

class LookPad : public Component, public PointerHandler {
    ENG_COMPONENT(LookPad)
public:
    LookPad() = default;
    // Copies start released.
    LookPad(const LookPad& o) : Component(o), PointerHandler(o), degreesPerScreenHeight(o.degreesPerScreenHeight) {}

    float degreesPerScreenHeight = 180.0f;

    bool held() const { return pointerId_ != kNone; }
    bool holds(int pointerId) const { return held() && pointerId_ == pointerId; }

    void update() override;
    void onDisable() override { pointerId_ = kNone; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    static constexpr int kNone = -1000000;
    int pointerId_ = kNone;
};

}  // namespace eng
