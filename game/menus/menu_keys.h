#pragma once
// The menus without a touch screen: a keyboard or a gamepad walks a screen's buttons.
//   - arrows, W A S D, the D-pad or the left stick move a visible focus to the nearest button that
//     way; Return (the gamepad's A) presses the focused button; on a focused slider, left and
//     right step its value instead;
//   - Escape (the gamepad's B, a phone's back key) presses the screen's back button: the one
//     marked BackKey that a tap could reach now, the top-most when several could. So Escape closes
//     the open panel, or goes back one screen, and on the main menu asks whether to leave.
// Only buttons a tap could reach take the focus, so a panel's shade keeps it inside the panel.
// The focus ring shows once a key has been used; touch players never see it.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

// Marks the button that Escape presses on its screen or panel.
class BackKey : public eng::Component {
    ENG_COMPONENT(BackKey)
};

class MenuKeys : public eng::Component {
    ENG_COMPONENT(MenuKeys)
public:
    static constexpr int kRingSortOrder = 20000;  // over the screens, under the adverts
    static constexpr float kRingWidth = 6.0f;     // pixels

    eng::Ref<eng::Button> focused;

    void awake() override;
    void update() override;

private:
    eng::Slider* focusedSlider() const;
    void back();
    void move(glm::vec2 direction);  // window pixels, y down
    void placeRing();

    eng::Ref<eng::GameObject> ring_;
    bool ringShown_ = false;
    glm::vec2 lastAxes_{0.0f};
};
