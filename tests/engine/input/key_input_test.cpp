// Keys: edges and held state over frames, axes from every movement source, key names.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "input_fixture.h"

namespace eng::test {
namespace {

// One step of a case: the events sent before a frame and the three key states expected after it.
struct KeyFrame {
    std::vector<SDL_Event> events;  // handed in before the frame runs
    bool down, held, up;
};
struct KeyCase {
    const char* name;
    KeyCode key;
    std::vector<KeyFrame> frames;
};

SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

class KeyEdges : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

// Plays a case frame by frame on one engine, so a later row depends on the state left by the rows
// before it. The reads follow the frame because an edge lasts for a single frame.
TEST_P(KeyEdges, DownHeldUpPerFrame) {
    const KeyCase& c = GetParam();
    for (size_t i = 0; i < c.frames.size(); ++i) {
        for (const auto& e : c.frames[i].events) send(e);
        frame();
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(Input::getKeyDown(c.key), c.frames[i].down);
        EXPECT_EQ(Input::getKey(c.key), c.frames[i].held);
        EXPECT_EQ(Input::getKeyUp(c.key), c.frames[i].up);
    }
}

// A row lists events, then down, held and up. The down edge comes with held already true, and the
// up edge with held already false. Auto-repeat events carry the repeat flag and leave down false.
// Gamepad rows expect a keyboard code, since pad buttons are read through the same key state. For
// the trigger, 8000 of 32767 is about 0.24 and presses nothing, while 30000 is about 0.92 and
// presses LeftShift.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEdges,
    ::testing::Values(KeyCase{"PressHoldRelease",
                              KeyCode::W,
                              {{{keyEvent(SDLK_w, true)}, true, true, false},
                               {{}, false, true, false},
                               {{keyEvent(SDLK_w, false)}, false, false, true},
                               {{}, false, false, false}}},
                      // A press and release inside one frame is still seen held for a frame.
                      KeyCase{"TapWithinOneFrame",
                              KeyCode::Space,
                              {{{keyEvent(SDLK_SPACE, true), keyEvent(SDLK_SPACE, false)}, true, true, false},
                               {{}, false, false, true},
                               {{}, false, false, false}}},
                      KeyCase{"AutoRepeatIsNotAPress",
                              KeyCode::A,
                              {{{keyEvent(SDLK_a, true)}, true, true, false},
                               {{keyEvent(SDLK_a, true, true), keyEvent(SDLK_a, true, true)}, false, true, false}}},
                      KeyCase{"LeftShiftIs304",
                              static_cast<KeyCode>(304),
                              {{{keyEvent(SDLK_LSHIFT, true)}, true, true, false},
                               {{keyEvent(SDLK_LSHIFT, false)}, false, false, true}}},
                      KeyCase{"FocusLostReleasesHeldKeys",
                              KeyCode::D,
                              {{{keyEvent(SDLK_d, true)}, true, true, false}, {{focusLost()}, false, false, true}}},
                      KeyCase{"MouseLeftButtonIsMouse0",
                              KeyCode::Mouse0,
                              {{{mouseButton(true, 5, 5)}, true, true, false},
                               {{mouseButton(false, 5, 5)}, false, false, true}}},
                      KeyCase{"GamepadShoulderRuns",
                              KeyCode::LeftShift,
                              {{{padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)}, true, true, false},
                               {{padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false)}, false, false, true}}},
                      KeyCase{"GamepadAPresses",
                              KeyCode::Return,
                              {{{padButton(SDL_CONTROLLER_BUTTON_A, true)}, true, true, false},
                               {{padButton(SDL_CONTROLLER_BUTTON_A, false)}, false, false, true}}},
                      KeyCase{"GamepadBGoesBack",
                              KeyCode::Escape,
                              {{{padButton(SDL_CONTROLLER_BUTTON_B, true)}, true, true, false},
                               {{padButton(SDL_CONTROLLER_BUTTON_B, false)}, false, false, true}}},
                      KeyCase{"GamepadTriggerRunsPastHalfway",
                              KeyCode::LeftShift,
                              {{{padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8000)}, false, false, false},
                               {{padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000)}, true, true, false},
                               {{padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0)}, false, false, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, InjectedKeysBehaveLikeTheKeyboard) {
    input.injectKey(KeyCode::LeftShift, true);
    frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::LeftShift));
    // Nothing more is injected: the key stays held over frames until it is let go.
    frame(3);
    EXPECT_TRUE(Input::getKey(KeyCode::LeftShift));
    input.injectKey(KeyCode::LeftShift, false);
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::getKey(KeyCode::LeftShift));
}

TEST_F(InputTest, KeysFromTwoSourcesStayHeldUntilBothLetGo) {
    // Only its address matters: it names the second source that holds the key.
    int button = 0;
    send(keyEvent(SDLK_LSHIFT, true));
    input.holdKey(&button, KeyCode::LeftShift, true);
    frame();
    // The keyboard lets go while the other source still holds, so the key stays held and no up
    // edge may appear yet.
    send(keyEvent(SDLK_LSHIFT, false));
    frame();
    EXPECT_TRUE(Input::getKey(KeyCode::LeftShift));
    EXPECT_FALSE(Input::getKeyUp(KeyCode::LeftShift));
    // The last holder lets go, and only now does the up edge appear.
    input.holdKey(&button, KeyCode::LeftShift, false);
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::LeftShift));
}

// Uses no InputTest fixture, because that would add an InputSystem. The static reads must then
// fall back to false, zero and an empty list instead of failing.
TEST(InputWithoutSystem, ReadsNothing) {
    Engine e;
    EXPECT_FALSE(Input::getKey(KeyCode::W));
    EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
    EXPECT_TRUE(Input::pointers().empty());
}

// ---------------------------------------------------------------- axes

struct AxisCase {
    const char* name;
    std::function<void(InputSystem&)> setup;
    float horizontal, vertical;
    glm::vec2 move;  // moveInput(): never longer than 1
};

class Axes : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(Axes, FromEverySource) {
    GetParam().setup(input);
    frame();
    EXPECT_NEAR(Input::getAxis("Horizontal"), GetParam().horizontal, 1e-4f);
    EXPECT_NEAR(Input::getAxis("Vertical"), GetParam().vertical, 1e-4f);
    EXPECT_NEAR(input.moveInput().x, GetParam().move.x, 1e-3f);
    EXPECT_NEAR(input.moveInput().y, GetParam().move.y, 1e-3f);
}

// Sends key presses with no releases, so the keys are still held when the frame runs.
void keys(InputSystem& in, std::initializer_list<SDL_Keycode> syms) {
    for (auto s : syms) in.handleEvent(keyEvent(s, true));
}

// One over the square root of two: (1, 1) is 1.414 long, and scaled to length 1 it has 0.7071 on
// both axes.
const float kDiag = 0.70710678f;
// Its address identifies the touch source. At namespace scope the captureless lambdas below can
// use it.
int gJoystick = 0;

// Columns are the source, the horizontal and vertical axis, and the movement vector. Stick values
// are out of 32767: 5000 is about 0.15 and reads as zero, and 19660 is 0.6 and reads as 0.5. That
// fits a dead zone of 0.2 with the rest stretched to the full range: (0.6 - 0.2) / 0.8 = 0.5. SDL
// counts a stick pushed up as negative, so the vertical sign is turned over.
INSTANTIATE_TEST_SUITE_P(
    Movement, Axes,
    ::testing::Values(
        AxisCase{"W", [](InputSystem& in) { keys(in, {SDLK_w}); }, 0, 1, {0, 1}},
        AxisCase{"S", [](InputSystem& in) { keys(in, {SDLK_s}); }, 0, -1, {0, -1}},
        AxisCase{"A", [](InputSystem& in) { keys(in, {SDLK_a}); }, -1, 0, {-1, 0}},
        AxisCase{"D", [](InputSystem& in) { keys(in, {SDLK_d}); }, 1, 0, {1, 0}},
        AxisCase{"WAndDIsNotFaster",
                 [](InputSystem& in) {
                     // Both axes stay at 1; only moveInput() is shortened.
                     keys(in, {SDLK_w, SDLK_d});
                 },
                 1,
                 1,
                 {kDiag, kDiag}},
        AxisCase{"WAndSCancel",
                 [](InputSystem& in) {
                     keys(in, {SDLK_w, SDLK_s});
                 },
                 0,
                 0,
                 {0, 0}},
        AxisCase{"Arrows",
                 [](InputSystem& in) {
                     keys(in, {SDLK_UP, SDLK_LEFT});
                 },
                 -1,
                 1,
                 {-kDiag, kDiag}},
        AxisCase{"StickUpIsForward",
                 [](InputSystem& in) { in.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)); },
                 0,
                 1,
                 {0, 1}},
        AxisCase{"StickInsideDeadZone",
                 [](InputSystem& in) { in.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 5000)); },
                 0,
                 0,
                 {0, 0}},
        AxisCase{"StickHalfRightPastDeadZone",
                 [](InputSystem& in) { in.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 19660)); },  // 0.6
                 0.5f,
                 0,
                 {0.5f, 0}},
        AxisCase{"DpadIsArrows",
                 [](InputSystem& in) { in.handleEvent(padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)); },
                 1,
                 0,
                 {1, 0}},
        AxisCase{"Joystick",
                 [](InputSystem& in) {
                     // This vector is 0.5 long, under the limit, so it passes through unscaled and
                     // with no dead zone taken off.
                     in.setTouchMove(&gJoystick, {0.3f, -0.4f});
                 },
                 0.3f,
                 -0.4f,
                 {0.3f, -0.4f}},
        AxisCase{"VirtualMove",
                 [](InputSystem& in) {
                     in.setVirtualMove({0, 1});
                 },
                 0,
                 1,
                 {0, 1}},
        AxisCase{"SourcesAddUpToAtMostOne",
                 [](InputSystem& in) {
                     // 1 from the key and 0.5 from the joystick make 1.5, which is cut to 1 on the
                     // axis as well as in the vector.
                     keys(in, {SDLK_w});
                     in.setTouchMove(&gJoystick, {0, 0.5f});
                 },
                 0,
                 1,
                 {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, JoystickReleaseStopsMovement) {
    input.setTouchMove(&gJoystick, {0, 1});
    frame();
    // Letting go is reported as a zero vector from the same source address.
    input.setTouchMove(&gJoystick, {0, 0});
    frame();
    EXPECT_EQ(input.moveInput(), glm::vec2(0.0f));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
    // Drops lines logged earlier, so the count covers the two reads below alone.
    Log::clear();
    EXPECT_EQ(Input::getAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::getAxis("Jump"), 0.0f);
    int count = 0;
    for (const auto& l : Log::lines()) count += l.find("unknown axis \"Jump\"") != std::string::npos;
    EXPECT_EQ(count, 1);
}

TEST_F(InputTest, UnpluggedGamepadLetsGo) {
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768, 7));
    send(padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true, 7));
    frame();
    // An exact comparison: -32768 lies slightly beyond -32767, so the reading must come out as 1
    // and no more.
    ASSERT_EQ(Input::getAxis("Vertical"), 1.0f);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    // No centring or button-up event is sent: the removal alone has to clear the axis and release
    // the key.
    send(removed);
    frame();
    EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
    EXPECT_TRUE(Input::getKeyUp(KeyCode::LeftShift));
}

// ---------------------------------------------------------------- key codes

TEST(KeyCodes, NamesUsedByScripts) {
    struct Case {
        const char* name;
        std::optional<KeyCode> code;
    };
    // The casts pin down numeric codes that the enumerators alone would not check. Letter case
    // makes no difference, and a bare "shift" is refused while "lshift" and "rshift" are accepted.
    const Case cases[] = {
        {"w", KeyCode::W},
        {"W", KeyCode::W},
        {"7", KeyCode::Alpha7},
        {"lshift", static_cast<KeyCode>(304)},
        {"rshift", KeyCode::RightShift},
        {"space", static_cast<KeyCode>(32)},
        {"escape", static_cast<KeyCode>(27)},
        {"return", static_cast<KeyCode>(13)},
        {"up", static_cast<KeyCode>(273)},
        {"down", static_cast<KeyCode>(274)},
        {"right", static_cast<KeyCode>(275)},
        {"left", static_cast<KeyCode>(276)},
        {"mouse0", static_cast<KeyCode>(323)},
        {"shift", std::nullopt},
        {"", std::nullopt},
        {"ww", std::nullopt},
        {"!", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyCodeFromName(c.name), c.code) << c.name;
        if (c.code) {
            // The name given for a code must lead back to that code, though it need not be the
            // spelling used here, since "w" and "W" share one.
            EXPECT_EQ(keyCodeFromName(keyCodeName(*c.code)), c.code) << c.name;
        }
    }
}

// The mapping is not one to one: keypad Enter gives Return and the phone's back key gives Escape.
// A key without a code, such as F5, gives nullopt.
TEST(KeyCodes, FromPlatformSymbols) {
    EXPECT_EQ(keyCodeFromSdl(SDLK_q), KeyCode::Q);
    EXPECT_EQ(keyCodeFromSdl(SDLK_0), KeyCode::Alpha0);
    EXPECT_EQ(keyCodeFromSdl(SDLK_LSHIFT), KeyCode::LeftShift);
    EXPECT_EQ(keyCodeFromSdl(SDLK_RCTRL), KeyCode::RightControl);
    EXPECT_EQ(keyCodeFromSdl(SDLK_UP), KeyCode::UpArrow);
    EXPECT_EQ(keyCodeFromSdl(SDLK_KP_ENTER), KeyCode::Return);
    EXPECT_EQ(keyCodeFromSdl(SDLK_AC_BACK), KeyCode::Escape);  // a phone's back key
    EXPECT_EQ(keyCodeFromSdl(SDLK_F5), std::nullopt);
}

}  // namespace
}  // namespace eng::test
