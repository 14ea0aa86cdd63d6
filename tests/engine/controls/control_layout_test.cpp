// The player's control settings on the real kit: the view turns by sensitivity × the look pad's
// degrees per pixel (the other way up when inverted), and the layout's size, opacity and side.
#include "engine/controls/control_layout.h"

#include "controls_fixture.h"
#include "engine/controls/first_person_controller.h"
#include "engine/controls/joystick.h"
#include "engine/controls/key_button.h"
#include "engine/controls/look_pad.h"
#include "engine/controls/touch_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng::test {
namespace {

// A player with its camera, the touch kit under its own parent, and the layout component on the
// kit's object. The constructor runs one frame before a test reads any rectangle or sends a
// finger.
class LayoutTest : public ControlsTest {
protected:
    LayoutTest() {
        engine.addSubsystem<UiSystem>();
        loadScene([this](Scene& s) {
            GameObject& body = s.create("Player");
            s.create("PlayerCamera", &body);
            fpc = &body.addComponent<FirstPersonController>();
            kit = &TouchControls::build(s.create("Controls", &s.create("PlayerControls")));
            layout = &kit->gameObject().addComponent<ControlLayout>();
        });
        frame();
    }
    // The component's object must carry a RectTransform, as the pointer is used unchecked.
    UiRect rectOf(const Component& c) const { return c.gameObject().getComponent<RectTransform>()->windowRect(); }
    // Press, move and release each get a frame of their own, so the pad sees them as separate
    // steps. Finger events carry fractions of the screen, hence the divisions; a negative y in by
    // drags upwards.
    void drag(glm::vec2 from, glm::vec2 by) {
        send(finger(SDL_FINGERDOWN, 5, from.x / Screen::width(), from.y / Screen::height()));
        frame();
        send(finger(SDL_FINGERMOTION, 5, (from.x + by.x) / Screen::width(), (from.y + by.y) / Screen::height()));
        frame();
        send(finger(SDL_FINGERUP, 5, (from.x + by.x) / Screen::width(), (from.y + by.y) / Screen::height()));
        frame();
    }
    FirstPersonController* fpc = nullptr;
    TouchControls* kit = nullptr;
    ControlLayout* layout = nullptr;
};

TEST_F(LayoutTest, TheLookPadTurnsBySensitivityAndTheOtherWayUpWhenInverted) {
    // 180 degrees per screen height of 720 px: 0.25 degrees a pixel at sensitivity 1.
    const struct {
        // Second case: 100 px × 0.25 × 2.5 = 62.5 degrees of yaw and 72 px × 0.25 × 2.5 = 45 of
        // pitch. Inverting changes the sign of the pitch only.
        float sensitivity;
        bool inverted;
        float yaw, pitch;  // after dragging 100 px right and 72 px up
    } cases[] = {{1.0f, false, 25.0f, 18.0f}, {2.5f, false, 62.5f, 45.0f}, {0.5f, true, 12.5f, -9.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        // Looks add up, so without this reset each case would also carry the turns of those before
        // it.
        fpc->setView(0.0f, 0.0f);
        fpc->lookSensitivity = c.sensitivity;
        fpc->invertLook = c.inverted;
        drag({Screen::width() * 0.75f, Screen::height() * 0.5f}, {100.0f, -72.0f});
        EXPECT_NEAR(fpc->yaw(), -c.yaw, 0.05f) << "positive yaw turns left";
        EXPECT_NEAR(fpc->pitch(), c.pitch, 0.05f);
    }
    // A scripted look is the script's own degrees, inverted or not.
    fpc->setView(0.0f, 0.0f);
    // The last case left sensitivity at 0.5 and inversion on, so a pitch of 10 shows that neither
    // touches an injected look; with both it would be -5.
    input.injectLook(0.0f, 10.0f);
    frame();
    EXPECT_NEAR(fpc->pitch(), 10.0f, 1e-3f);
}

TEST_F(LayoutTest, SizeOpacityAndSideChangeTheControlsAndNeverCompound) {
    // Measured before the first apply, these are the base values that every later expectation is
    // worked out from.
    const UiRect stick = rectOf(*kit->joystick), run = rectOf(*kit->keyButton(KeyCode::LeftShift));
    const float alpha = kit->joystick->gameObject().getComponent<Image>()->color.a;

    layout->apply(1.5f, 0.5f, false);
    // Were the scale taken from the current size, two calls would give 2.25 times the width and a
    // quarter of the opacity.
    layout->apply(1.5f, 0.5f, false);  // the same again changes nothing more
    frame();
    const UiRect big = rectOf(*kit->joystick);
    EXPECT_NEAR(big.width(), stick.width() * 1.5f, 0.5f);
    EXPECT_NEAR(big.min.x, stick.min.x * 1.5f, 0.5f) << "it grows away from its corner, the margin with it";
    // Window y grows downwards, so the margin below the stick is the screen height less its max.y.
    EXPECT_NEAR(Screen::height() - big.max.y, (Screen::height() - stick.max.y) * 1.5f, 0.5f);
    EXPECT_NEAR(rectOf(*kit->keyButton(KeyCode::LeftShift)).width(), run.width() * 1.5f, 0.5f);
    EXPECT_NEAR(kit->joystick->gameObject().getComponent<Image>()->color.a, alpha * 0.5f, 1e-5f);

    // Going straight from 1.5 back to 1 must restore the first measurements, which holds only if
    // the base survives the earlier calls.
    layout->apply(1.0f, 1.0f, true);
    frame();
    const UiRect left = rectOf(*kit->joystick), runLeft = rectOf(*kit->keyButton(KeyCode::LeftShift));
    // Mirroring turns the old right edge into the new left one: on a screen 1000 px wide, a stick
    // from 40 to 240 would land at 760 to 960.
    EXPECT_NEAR(left.min.x, Screen::width() - stick.max.x, 0.5f) << "the joystick mirrored to the right";
    EXPECT_NEAR(left.min.y, stick.min.y, 0.5f);
    EXPECT_NEAR(runLeft.max.x, Screen::width() - run.min.x, 0.5f) << "the run button to the left";
    const UiRect pad = rectOf(*kit->lookPad);
    EXPECT_NEAR(pad.min.x, 0.0f, 0.5f);
    EXPECT_NEAR(pad.max.x, Screen::width() * 0.5f, 0.5f) << "the look pad on the left half";
    EXPECT_NEAR(kit->joystick->gameObject().getComponent<Image>()->color.a, alpha, 1e-5f);

    // The mirrored joystick still drives: a drag right on it moves right.
    const glm::vec2 centre = left.center();
    // The finger stays down while the value is read, as the stick is checked in the middle of a
    // drag.
    send(finger(SDL_FINGERDOWN, 7, centre.x / Screen::width(), centre.y / Screen::height()));
    frame();
    send(finger(SDL_FINGERMOTION, 7, (centre.x + 60.0f) / Screen::width(), centre.y / Screen::height()));
    frame();
    EXPECT_GT(kit->joystick->value().x, 0.3f);
}

}  // namespace
}  // namespace eng::test
