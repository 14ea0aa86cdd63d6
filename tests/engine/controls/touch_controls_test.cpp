// The on-screen kit through the real UI: run button, joystick, look pad, hiding the canvas.
#include "engine/controls/touch_controls.h"

#include <cmath>

#include "controls_fixture.h"
#include "engine/controls/first_person_controller.h"
#include "engine/controls/joystick.h"
#include "engine/controls/key_button.h"
#include "engine/controls/look_pad.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng::test {
namespace {

// Builds the kit under a real UI and sends it raw finger and mouse events, so a test covers the
// whole path from window pixels to the Input queries.
class KitTest : public ControlsTest {
protected:
    // The player is optional: the widgets are tested against the input state alone, and only the
    // tests of turning, walking and capture need a controller.
    explicit KitTest(bool withPlayer = false) {
        engine.addSubsystem<UiSystem>();
        loadScene([this, withPlayer](Scene& s) {
            if (withPlayer) {
                GameObject& body = s.create("Player");
                s.create("PlayerCamera", &body);
                fpc = &body.addComponent<FirstPersonController>();
            }
            GameObject& controls = s.create("PlayerControls");
            kit = &TouchControls::build(s.create("Controls", &controls));
        });
        frame();  // first layout
    }
    glm::vec2 centerOf(const Component& c) const {
        return c.gameObject().getComponent<RectTransform>()->windowCenter();
    }
    // Half the joystick's travel in window pixels.
    float stickRadiusPx() const {
        const auto* rt = kit->joystick->gameObject().getComponent<RectTransform>();
        // The rectangle's size is in canvas units, and canvasScale turns it into window pixels,
        // the unit of the touch positions.
        return 0.5f * rt->size().x * rt->canvasScale();
    }
    void touch(Uint32 type, SDL_FingerID id, glm::vec2 px) {
        // SDL gives finger positions as fractions of the window from 0 to 1, so pixels are divided
        // by its size. On a window 720 high, y = 360 is sent as 0.5.
        send(finger(type, id, px.x / Screen::width(), px.y / Screen::height()));
    }

    TouchControls* kit = nullptr;
    FirstPersonController* fpc = nullptr;
};

TEST_F(KitTest, LaidOutForAPhoneInLandscape) {
    const glm::vec2 stick = centerOf(*kit->joystick);
    const glm::vec2 run = centerOf(*kit->keyButton(KeyCode::LeftShift));
    const auto* pad = kit->lookPad->gameObject().getComponent<RectTransform>();
    EXPECT_LT(stick.x, Screen::width() * 0.25f);
    EXPECT_GT(stick.y, Screen::height() * 0.6f);
    EXPECT_GT(run.x, Screen::width() * 0.75f);
    EXPECT_GT(run.y, Screen::height() * 0.6f);
    // The pad covers the right half of the window from side to side, with a pixel allowed for
    // rounding.
    EXPECT_NEAR(pad->windowRect().min.x, Screen::width() * 0.5f, 1.0f);
    EXPECT_NEAR(pad->windowRect().max.x, Screen::width(), 1.0f);
    const Image* base = kit->joystick->gameObject().getComponent<Image>();
    // Partly transparent: visible, but the scene shows through.
    EXPECT_GT(base->color.a, 0.0f);
    EXPECT_LT(base->color.a, 1.0f);
}

TEST_F(KitTest, RunButtonReportsLeftShiftHeldWhilePressed) {
    KeyButton* run = kit->keyButton(static_cast<KeyCode>(304));
    ASSERT_NE(run, nullptr);
    const float restAlpha = run->gameObject().getComponent<Image>()->color.a;
    touch(SDL_FINGERDOWN, 1, centerOf(*run));
    frame();
    // The down edge lasts one frame, so it is read after exactly one. The check five frames later
    // shows that the key stays held.
    EXPECT_TRUE(Input::getKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(TouchControls::getKey(KeyCode::LeftShift));
    EXPECT_GT(run->gameObject().getComponent<Image>()->color.a, restAlpha);
    frame(5);
    EXPECT_TRUE(Input::getKey(KeyCode::LeftShift));
    touch(SDL_FINGERUP, 1, centerOf(*run));
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::getKey(KeyCode::LeftShift));
    // Exact equality is meant: the button must return to the alpha it had, not one near it.
    EXPECT_EQ(run->gameObject().getComponent<Image>()->color.a, restAlpha);
}

TEST_F(KitTest, QuickTapOnTheButtonIsHeldForAFrame) {
    KeyButton* run = kit->keyButton(KeyCode::LeftShift);
    // Both events arrive before a single frame runs. If only the finger's final state counted, the
    // tap would vanish; instead the key is held for the first frame and goes up in the second.
    touch(SDL_FINGERDOWN, 1, centerOf(*run));
    touch(SDL_FINGERUP, 1, centerOf(*run));
    frame();
    EXPECT_TRUE(Input::getKey(KeyCode::LeftShift));
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::LeftShift));
}

struct StickCase {
    const char* name;
    // Window y grows downwards and the Vertical axis upwards, so a drag of {0, -1} expects
    // vertical 1.
    glm::vec2 dragInRadii;  // window direction: +x right, +y down
    float horizontal, vertical;
};

// Takes the kit from the fixture and the drag from the parameter, so each case starts with a fresh
// scene and an untouched stick.
class KitStick : public KitTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(KitStick, JoystickDrivesTheAxes) {
    const glm::vec2 c = centerOf(*kit->joystick);
    touch(SDL_FINGERDOWN, 3, c);
    frame();
    // Touching the centre gives no deflection, so what follows comes from the drag alone.
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
    touch(SDL_FINGERMOTION, 3, c + GetParam().dragInRadii * stickRadiusPx());
    frame();
    EXPECT_NEAR(Input::getAxis("Horizontal"), GetParam().horizontal, 0.02f);
    EXPECT_NEAR(Input::getAxis("Vertical"), GetParam().vertical, 0.02f);
    touch(SDL_FINGERUP, 3, c + GetParam().dragInRadii * stickRadiusPx());
    frame();
    EXPECT_EQ(input.moveInput(), glm::vec2(0.0f));
    EXPECT_EQ(kit->joystick->knob->transform().localPosition(), glm::vec3(0.0f)) << "the knob recentres";
}

// The range past the dead zone is stretched back to 0..1, so the axis starts from 0 at its edge
// and still reaches 1 at full travel: 0.4 / 0.9 is about 0.44.
const float kHalf = (0.5f - 0.1f) / 0.9f;  // half deflection past the 0.1 dead zone
// A drag of three radii is cut to -1, and one of 0.05 lies inside the 0.1 dead zone and gives
// exactly nothing.
INSTANTIATE_TEST_SUITE_P(Drags, KitStick,
                         ::testing::Values(StickCase{"FullRight", {1, 0}, 1, 0},
                                           StickCase{"FullUpIsForward", {0, -1}, 0, 1},
                                           StickCase{"HalfDown", {0, 0.5f}, 0, -kHalf},
                                           StickCase{"BeyondTheEdgeIsFull", {-3, 0}, -1, 0},
                                           StickCase{"InsideTheDeadZone", {0.05f, 0}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, KnobFollowsTheFingerWithinItsTravel) {
    const glm::vec2 c = centerOf(*kit->joystick);
    touch(SDL_FINGERDOWN, 3, c);
    // The finger goes five radii out, but the knob stops one radius from the centre.
    touch(SDL_FINGERMOTION, 3, c + glm::vec2(5.0f * stickRadiusPx(), 0.0f));
    frame(2);
    EXPECT_NEAR(centerOf(*kit->joystick->knob->getComponent<RectTransform>()).x, c.x + stickRadiusPx(), 1.0f);
}

TEST_F(KitTest, MouseActsAsAFingerOnTheStick) {
    const glm::vec2 c = centerOf(*kit->joystick);
    // Mouse positions are whole pixels, so the fractions are cut off; the tolerance of 0.02 on the
    // axis absorbs that.
    send(mouseButton(true, static_cast<int>(c.x), static_cast<int>(c.y)));
    send(mouseMotion(static_cast<int>(c.x + stickRadiusPx()), static_cast<int>(c.y), 0, 0));
    frame();
    EXPECT_NEAR(Input::getAxis("Horizontal"), 1.0f, 0.02f);
    ASSERT_NE(input.pointer(kMousePointerId), nullptr);
    // The press is marked as the UI's, which tells it apart from a click on the view.
    EXPECT_TRUE(input.pointer(kMousePointerId)->takenByUi);
}

TEST_F(KitTest, HidingTheCanvasLetsGoAndStopsTaps) {
    KeyButton* run = kit->keyButton(KeyCode::LeftShift);
    touch(SDL_FINGERDOWN, 1, centerOf(*run));
    touch(SDL_FINGERDOWN, 2, centerOf(*kit->joystick));
    touch(SDL_FINGERMOTION, 2, centerOf(*kit->joystick) + glm::vec2(0, -stickRadiusPx()));
    frame();
    ASSERT_TRUE(Input::getKey(KeyCode::LeftShift));
    ASSERT_GT(Input::getAxis("Vertical"), 0.9f);

    // Fingers 1 and 2 are never lifted, so the key and the axis can only be released by the canvas
    // being hidden.
    kit->gameObject().getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(kit->shown());
    // shown() changes at once, but the input state follows only when frames run.
    frame(2);
    EXPECT_FALSE(Input::getKey(KeyCode::LeftShift));
    EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);

    // A new finger, because the first two still count as down.
    touch(SDL_FINGERDOWN, 4, centerOf(*run));
    frame();
    EXPECT_FALSE(Input::getKey(KeyCode::LeftShift)) << "a hidden button takes no taps";
}

class KitWithPlayer : public KitTest {
protected:
    KitWithPlayer() : KitTest(true) {}
};

TEST_F(KitWithPlayer, LookPadDragTurnsTheView) {
    // On the pad, and above the run button, which sits lower than 0.6 of the height.
    const glm::vec2 start(Screen::width() * 0.75f, Screen::height() * 0.4f);
    touch(SDL_FINGERDOWN, 5, start);
    frame();
    // 180 degrees per screen height: 720 px high, so 0.25 degrees a pixel.
    touch(SDL_FINGERMOTION, 5, start + glm::vec2(100.0f, -72.0f));
    frame();
    // 100 px to the right is 100 * 0.25 = 25 degrees, negative because yaw grows to the left. 72
    // px up is 18 degrees of upward pitch.
    EXPECT_NEAR(fpc->yaw(), -25.0f, 0.05f);
    EXPECT_NEAR(fpc->pitch(), 18.0f, 0.05f);
    touch(SDL_FINGERUP, 5, start + glm::vec2(100.0f, -72.0f));
    frame();
    // Lifting the finger neither turns the view further nor springs it back as the stick does.
    EXPECT_NEAR(fpc->yaw(), -25.0f, 0.05f);
}

TEST_F(KitWithPlayer, StickAndLookPadTogetherWalkAndTurn) {
    // Two fingers with ids of their own, so each widget must follow its own finger and ignore the
    // other's motion.
    touch(SDL_FINGERDOWN, 1, centerOf(*kit->joystick));
    touch(SDL_FINGERMOTION, 1, centerOf(*kit->joystick) + glm::vec2(0, -stickRadiusPx()));
    const glm::vec2 start(Screen::width() * 0.75f, Screen::height() * 0.4f);
    touch(SDL_FINGERDOWN, 2, start);
    touch(SDL_FINGERMOTION, 2, start + glm::vec2(-360.0f, 0.0f));  // 90 degrees left
    // The turn is finished in this frame and the position is read after it, so all 60 frames below
    // walk along the new heading.
    frame();
    EXPECT_NEAR(fpc->yaw(), 90.0f, 0.1f);
    const glm::vec3 before = fpc->transform().position();
    frame(60);
    const glm::vec3 d = fpc->transform().position() - before;
    // 60 frames are one second, so the distance equals walkSpeed. Yaw 90 turns the starting -Z to
    // -X.
    EXPECT_NEAR(d.x, -fpc->walkSpeed, 0.05f) << "walks the new forward, -X";
    EXPECT_NEAR(d.z, 0.0f, 0.05f);
}

TEST_F(KitWithPlayer, AfterEscapeOnlyAClickOnTheViewRecaptures) {
    // Escape gives up the pointer capture, the state both clicks below start from.
    send(keyEvent(SDLK_ESCAPE, true));
    frame();
    ASSERT_FALSE(input.pointerCaptured());
    auto click = [&](glm::vec2 px) {
        send(mouseButton(true, static_cast<int>(px.x), static_cast<int>(px.y)));
        send(mouseButton(false, static_cast<int>(px.x), static_cast<int>(px.y)));
        // Press and release go in together, and two frames let the click take its full effect
        // before the capture is read.
        frame(2);
    };
    click(centerOf(*kit->keyButton(KeyCode::LeftShift)));
    EXPECT_FALSE(input.pointerCaptured()) << "a click on a button is for the button";
    click({Screen::width() * 0.75f, Screen::height() * 0.3f});
    EXPECT_TRUE(input.pointerCaptured()) << "the look pad is part of the view";
}

TEST_F(KitWithPlayer, HiddenKitReleasesThePointerCapture) {
    // Checked first, since the release below would prove nothing if the pointer had not been
    // captured.
    ASSERT_TRUE(input.pointerCaptured());
    kit->gameObject().getComponent<Canvas>()->setEnabled(false);
    frame();
    EXPECT_FALSE(input.pointerCaptured());
}

// Uses the plain fixture, because KitTest would already have built a kit of its own.
TEST_F(ControlsTest, KitBindsWidgetsTheSceneBuilt) {
    engine.addSubsystem<UiSystem>();
    TouchControls* kit = nullptr;
    Joystick* stick = nullptr;
    KeyButton* fire = nullptr;
    loadScene([&](Scene& s) {
        GameObject& root = s.create("Controls");
        root.addComponent<Canvas>();
        GameObject& pad = s.create("Stick", &root);
        pad.addComponent<RectTransform>();
        pad.addComponent<Image>();
        stick = &pad.addComponent<Joystick>();
        GameObject& b = s.create("Fire", &root);
        b.addComponent<RectTransform>();
        b.addComponent<Image>();
        fire = &b.addComponent<KeyButton>(KeyCode::Mouse0);
        // Added last, when the stick and the button already exist below the root for it to find.
        kit = &root.addComponent<TouchControls>();
    });
    EXPECT_EQ(kit->joystick.get(), stick);
    // A widget the scene does not have is left null, so code using lookPad must allow for that.
    EXPECT_EQ(kit->lookPad.get(), nullptr);
    EXPECT_EQ(kit->keyButton(KeyCode::Mouse0), fire);
}

}  // namespace
}  // namespace eng::test
