// Mouse capture for looking: wanted while a player may look and its controls are shown.
#include "controls_fixture.h"
#include "engine/controls/first_person_controller.h"
#include "engine/controls/touch_controls.h"
#include "engine/input/input.h"

namespace eng::test {
namespace {

class CaptureTest : public ControlsTest {
protected:
    CaptureTest() {
        loadScene([this](Scene& s) {
            GameObject& body = s.create("Player");
            s.create("PlayerCamera", &body);
            fpc = &body.addComponent<FirstPersonController>();
        });
        frame();
    }
    FirstPersonController* fpc = nullptr;
};

TEST_F(CaptureTest, CapturedMouseLooksInsteadOfTouching) {
    ASSERT_TRUE(input.pointerCaptured());
    send(mouseMotion(0, 0, 100, -50));  // right and up
    send(mouseButton(true, 0, 0));
    frame();
    EXPECT_EQ(Input::pointerCount(), 0);
    EXPECT_TRUE(Input::getKey(KeyCode::Mouse0));
    EXPECT_NEAR(fpc->yaw(), -100 * input.mouseDegreesPerPixel, 1e-3f);
    EXPECT_NEAR(fpc->pitch(), 50 * input.mouseDegreesPerPixel, 1e-3f);
}

TEST_F(CaptureTest, EscapeReleasesAndAClickOnTheViewRecaptures) {
    send(keyEvent(SDLK_ESCAPE, true));
    send(keyEvent(SDLK_ESCAPE, false));
    frame(2);
    EXPECT_FALSE(input.pointerCaptured());
    send(mouseMotion(20, 20, 20, 0));
    frame();
    EXPECT_NEAR(fpc->yaw(), 0.0f, 1e-4f) << "a free mouse does not look";

    send(mouseButton(true, 20, 20));
    frame();
    EXPECT_FALSE(input.pointerCaptured()) << "capture waits for the button's release";
    send(mouseButton(false, 20, 20));
    frame();
    EXPECT_TRUE(input.pointerCaptured());
}

TEST_F(CaptureTest, NotCapturedWhilePausedOrWhileTheViewIsLocked) {
    engine.time().timeScale = 0.0001f;
    frame();
    EXPECT_FALSE(input.pointerCaptured());
    engine.time().timeScale = 1.0f;
    fpc->canLook = false;
    frame();
    EXPECT_FALSE(input.pointerCaptured());
    fpc->canLook = true;
    fpc->gameObject().setActive(false);
    frame();
    EXPECT_FALSE(input.pointerCaptured());
    fpc->gameObject().setActive(true);
    frame();
    EXPECT_TRUE(input.pointerCaptured());
}

// What the view's wish is read from is kept between frames: kits and players that come later, by
// instantiation or with a new scene, count from the next frame on.
TEST_F(CaptureTest, ControlsAndPlayersThatComeLaterCount) {
    ASSERT_TRUE(input.pointerCaptured());
    GameObject& kitObject = engine.scenes().activeScene()->create("Controls");
    kitObject.addComponent<TouchControls>().setEnabled(false);
    frame();
    EXPECT_FALSE(input.pointerCaptured()) << "a hidden kit added later stops the capture";
    destroy(&kitObject);
    frame(2);  // it goes at the end of the first
    EXPECT_TRUE(input.pointerCaptured()) << "and with it gone the view wants the mouse again";

    fpc->canLook = false;
    frame();
    ASSERT_FALSE(input.pointerCaptured());
    loadScene([this](Scene& s) {
        GameObject& body = s.create("Player");
        s.create("PlayerCamera", &body);
        fpc = &body.addComponent<FirstPersonController>();
    });
    frame();
    EXPECT_TRUE(input.pointerCaptured()) << "the new scene's player may look";
}

}  // namespace
}  // namespace eng::test
