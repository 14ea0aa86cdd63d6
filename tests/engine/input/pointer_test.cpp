// The pointer list (fingers and the mouse acting as one).
#include "engine/input/input.h"
#include "input_fixture.h"

namespace eng::test {
namespace {

TEST_F(InputTest, MouseActsAsOneFinger) {
    send(mouseButton(true, 100, 200));
    frame();
    ASSERT_EQ(Input::pointerCount(), 1);
    // A copy, so it must be fetched again after a frame.
    Pointer p = Input::pointers()[0];
    EXPECT_EQ(p.id, kMousePointerId);
    EXPECT_EQ(p.phase, PointerPhase::Began);
    EXPECT_EQ(p.position, glm::vec2(100, 200));

    send(mouseMotion(110, 190, 10, -10));
    frame();
    p = Input::pointers()[0];
    EXPECT_EQ(p.phase, PointerPhase::Moved);
    EXPECT_EQ(p.delta, glm::vec2(10, -10));
    EXPECT_EQ(p.position, glm::vec2(110, 190));

    // No events: a held pointer stays listed but loses the delta of the frame before.
    frame();
    EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Stationary);
    EXPECT_EQ(Input::pointers()[0].delta, glm::vec2(0.0f));

    send(mouseButton(false, 110, 190));
    frame();
    // The lifted pointer stays listed for one frame so that its end can be seen; the next frame
    // drops it.
    ASSERT_EQ(Input::pointerCount(), 1);
    EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Ended);
    frame();
    EXPECT_EQ(Input::pointerCount(), 0);
}

TEST_F(InputTest, MouseWithoutButtonIsNoFinger) {
    // Movement and the right button make no pointer; the button still counts as key Mouse1.
    send(mouseMotion(300, 300, 5, 5));
    send(mouseButton(true, 300, 300, SDL_BUTTON_RIGHT));
    frame();
    EXPECT_EQ(Input::pointerCount(), 0);
    EXPECT_TRUE(Input::getKey(KeyCode::Mouse1));
}

TEST_F(InputTest, QuickClickIsSeenDownThenUp) {
    send(mouseButton(true, 10, 10));
    // Arrives in the same frame as the press, so the end is held back to the next frame; otherwise
    // the press would go unseen.
    send(mouseButton(false, 10, 10));
    frame();
    ASSERT_EQ(Input::pointerCount(), 1);
    EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Began);
    frame();
    ASSERT_EQ(Input::pointerCount(), 1);
    EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Ended);
}

TEST_F(InputTest, FingersGetSmallIdsAndWindowPixels) {
    // The platform's ids 9001 and 42 become 0 and 1 in order of arrival. Positions are fractions
    // times 1280 by 720: 0.25 and 0.5 give 320 and 360.
    send(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    send(finger(SDL_FINGERDOWN, 42, 0.75f, 0.1f));
    frame();
    ASSERT_EQ(Input::pointerCount(), 2);
    EXPECT_EQ(input.pointer(0)->position, glm::vec2(320, 360));
    EXPECT_EQ(input.pointer(1)->position, glm::vec2(960, 72));

    send(finger(SDL_FINGERMOTION, 42, 0.8f, 0.1f));
    send(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    frame();
    EXPECT_EQ(input.pointer(0)->phase, PointerPhase::Ended);
    EXPECT_EQ(input.pointer(1)->phase, PointerPhase::Moved);
    // The finger moved 0.8 - 0.75 = 0.05 of the width, and 0.05 * 1280 = 64; the tolerance takes
    // up float rounding.
    EXPECT_NEAR(input.pointer(1)->delta.x, 64.0f, 1e-3f);

    // The freed id goes to the next finger.
    send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    frame();
    ASSERT_NE(input.pointer(0), nullptr);
    EXPECT_EQ(input.pointer(0)->phase, PointerPhase::Began);
    // The new finger under id 0 and the one still down under id 1.
    EXPECT_EQ(Input::pointerCount(), 2);
}

TEST_F(InputTest, EventsTheOtherSourceAlreadyReportsAreIgnored) {
    // The platform mirrors touches as mouse events and the mouse as touches; each counts once.
    SDL_Event fromTouch = mouseButton(true, 50, 50);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    send(fromTouch);
    SDL_Event fromMouse = finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    send(fromMouse);
    frame();
    EXPECT_EQ(Input::pointerCount(), 0);
    EXPECT_FALSE(Input::getKey(KeyCode::Mouse0));
}

TEST_F(InputTest, FocusLossCancelsPointersAndIgnoresTheirLateLifts) {
    send(mouseButton(true, 10, 10));
    send(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    frame();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(lost);
    frame();
    // Canceled pointers are listed for one frame, like ended ones.
    ASSERT_EQ(Input::pointerCount(), 2);
    for (const Pointer& p : Input::pointers()) EXPECT_EQ(p.phase, PointerPhase::Canceled);
    // Lifts for pointers already canceled: they must not bring them back as Ended.
    send(mouseButton(false, 10, 10));
    send(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(Input::pointerCount(), 0);
}

TEST_F(InputTest, FingerLiftWithoutDownIsIgnored) {
    // With no finger down under id 5, neither a lift nor a motion may start a pointer.
    send(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    send(finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(Input::pointerCount(), 0);
}

}  // namespace
}  // namespace eng::test
