// The window losing focus in the middle of a tap: a player's mouse or finger press is let go
// without a click, a script's `press` is not (another window opening on the same display used to
// turn one press in a few into "it changed during the tap").
#include "controls_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/scene_driver.h"

namespace eng::test {
namespace {

class Clicks : public Component {
    ENG_COMPONENT(Clicks)
public:
    int count = 0;
    void Count() { ++count; }

protected:
    void bindOperations() override { bind("Count", &Clicks::Count); }
};

SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Drives frames as the program does, with the window losing focus before every frame it runs.
class FocusLosingDriver : public testsupport::SceneDriver {
public:
    FocusLosingDriver(Engine& e, InputSystem& input) : SceneDriver(e), input_(input) {}
    void runFrames(int count) override {
        for (int i = 0; i < count; ++i) {
            input_.handleEvent(focusLost());
            SceneDriver::runFrames(1);
        }
    }

private:
    InputSystem& input_;
};

class FocusLossDuringATap : public ControlsTest {
protected:
    FocusLossDuringATap() {
        engine.addSubsystem<UiSystem>();
        loadScene([this](Scene& s) {
            clicks = &s.create("Logic").addComponent<Clicks>();
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& go = s.create("CountBtn", &canvas);
            go.addComponent<RectTransform>().place({0.5f, 0.5f}, {300.0f, 200.0f}, {0.0f, 0.0f});
            go.addComponent<Image>();
            go.addComponent<Button>().setBinding(*clicks, "Count");
        });
        frame();
    }
    Clicks* clicks = nullptr;
};

TEST_F(FocusLossDuringATap, APlayersPressIsLetGoAndAScriptsPressStillClicks) {
    const int x = Screen::width() / 2, y = Screen::height() / 2;
    send(mouseButton(true, x, y));
    frame();
    send(focusLost());
    frame();
    send(mouseButton(false, x, y));
    frame();
    EXPECT_EQ(clicks->count, 0) << "the mouse was let go when the window lost focus";

    FocusLosingDriver drive(engine, input);
    const CommandResult r = drive.press("Clicks.Count");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(clicks->count, 1);

    // And the mouse works as before once the window has focus again.
    send(mouseButton(true, x, y));
    frame();
    send(mouseButton(false, x, y));
    frame();
    EXPECT_EQ(clicks->count, 2);
}

}  // namespace
}  // namespace eng::test
