/*
 * Sends pointer events to the UI at window pixels and checks which widget gets them. A press goes
 * to the frontmost widget that takes taps, and its return value says whether the UI took the
 * pointer. From then on the pointer belongs to what it hit until pointerUp, so a click needs both
 * calls; tapPx serves where the steps between do not matter. Counters bound to the buttons show
 * who was called. Window pixels run down from the top left, while anchors count up from the
 * bottom.
 */
#include <vector>

#include "engine/platform/log.h"
#include "engine/ui/pointer_handler.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::Counter;
using uitest::UiFixture;

namespace {

const glm::vec2 kCentre{640, 360};  // of the 1280×720 window

class HitTest : public UiFixture {};

TEST_F(HitTest, TapOnAButtonCallsItsOperation) {
    GameObject& root = canvas("Canvas");
    button("Play", root, {0.5f, 0.5f}, {200, 100}, counter(), "Hit");
    tapPx(kCentre);
    EXPECT_EQ(counter().hits, 1);
    // Outside every widget the UI does not take the pointer.
    EXPECT_FALSE(ui.pointerDown(2, {5, 5}));
}

TEST_F(HitTest, ACoveringPanelBlocksTheTapUntilItIsDeactivated) {
    GameObject& root = canvas("Canvas");
    button("Play", root, {0.5f, 0.5f}, {200, 100}, counter(), "Hit");
    GameObject& cover = panel("PausePanel", root);  // a later sibling draws in front

    EXPECT_TRUE(ui.pointerDown(1, kCentre)) << "the panel takes the pointer, so it is not a look drag";
    ui.pointerUp(1, kCentre);
    EXPECT_EQ(counter().hits, 0);

    cover.getComponent<Image>()->raycastTarget = false;  // decoration only: does not block
    tapPx(kCentre);
    EXPECT_EQ(counter().hits, 1);

    // Back to blocking first, so that the next tap gets through only because the panel is
    // inactive.
    cover.getComponent<Image>()->raycastTarget = true;
    cover.setActive(false);
    tapPx(kCentre);
    EXPECT_EQ(counter().hits, 2);
}

TEST_F(HitTest, ANonInteractableButtonIgnoresTheTapButStillBlocks) {
    GameObject& root = canvas("Canvas");
    // Under has a counter of its own, so a tap that fell through Next would show up in behind and
    // not be mistaken for a click on Next.
    Counter& behind = scene().create("Behind").addComponent<Counter>();
    button("Under", root, {0.5f, 0.5f}, {400, 200}, behind, "Hit");
    Button& next = button("Next", root, {0.5f, 0.5f}, {200, 100}, counter(), "Hit");
    next.interactable = false;
    EXPECT_TRUE(ui.pointerDown(1, kCentre));
    ui.pointerUp(1, kCentre);
    EXPECT_EQ(counter().hits, 0);
    EXPECT_EQ(behind.hits, 0);
    next.interactable = true;
    tapPx(kCentre);
    EXPECT_EQ(counter().hits, 1);
}

TEST_F(HitTest, ADisabledCanvasIsIgnoredWhileItsObjectStaysActive) {
    GameObject& hud = canvas("HUD");
    button("Pause", hud, {0.5f, 0.5f}, {200, 100}, counter(), "Hit");
    hud.getComponent<Canvas>()->setEnabled(false);
    EXPECT_TRUE(hud.activeInHierarchy());
    EXPECT_FALSE(ui.pointerDown(1, kCentre));
    ui.pointerUp(1, kCentre);
    EXPECT_EQ(counter().hits, 0);
    hud.getComponent<Canvas>()->setEnabled(true);
    tapPx(kCentre);
    EXPECT_EQ(counter().hits, 1);
}

TEST_F(HitTest, ADisabledNestedCanvasHidesOnlyItsOwnSubtree) {
    GameObject& root = canvas("Canvas");
    GameObject& mainPanel = panel("MainPanel", root);
    // The panel would otherwise take the pointer itself, and the press at the centre could not
    // return false below.
    mainPanel.getComponent<Image>()->raycastTarget = false;
    GameObject& hud = scene().create("HUD", &mainPanel);  // the HUD canvas on the panel's first child
    hud.addComponent<Canvas>();
    Counter& other = scene().create("Other").addComponent<Counter>();
    button("PauseBtn", hud, {0.5f, 0.5f}, {200, 100}, counter(), "Hit");
    button("HintBtn", root, {0.1f, 0.1f}, {100, 100}, other, "Hit");

    hud.getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(ui.pointerDown(1, kCentre));
    ui.pointerUp(1, kCentre);
    // The middle of HintBtn: 0.1 × 1280 = 128 and 720 − 0.1 × 720 = 648.
    tapPx({128, 648});
    EXPECT_EQ(counter().hits, 0);
    EXPECT_EQ(other.hits, 1) << "the outer canvas still works";
    hud.getComponent<Canvas>()->setEnabled(true);
    tapPx(kCentre);
    EXPECT_EQ(counter().hits, 1);
}

TEST_F(HitTest, SortOrderDecidesWhichCanvasIsOnTop) {
    Counter& front = scene().create("FrontLogic").addComponent<Counter>();
    Counter& back = scene().create("BackLogic").addComponent<Counter>();
    GameObject& high = canvas("High", 5);  // created first, but sorted above
    GameObject& low = canvas("Low", 0);
    button("A", high, {0.5f, 0.5f}, {200, 100}, front, "Hit");
    button("B", low, {0.5f, 0.5f}, {200, 100}, back, "Hit");
    tapPx(kCentre);
    EXPECT_EQ(front.hits, 1);
    EXPECT_EQ(back.hits, 0);
    // A changed order counts from the next tap on; 10 now beats the 5 of High.
    low.getComponent<Canvas>()->sortOrder = 10;
    tapPx(kCentre);
    EXPECT_EQ(back.hits, 1);
}

TEST_F(HitTest, AButtonInsideAnInactiveParentIgnoresTheTap) {
    GameObject& root = canvas("Canvas");
    GameObject& holder = widget("LevelCompletePanel", root, {0.5f, 0.5f}, {600, 400});
    button("Next", holder, {0.5f, 0.5f}, {200, 100}, counter(), "Hit");
    // Only the parent is switched off. The button's own flag is untouched, so it has to be skipped
    // through its parent.
    holder.setActive(false);
    EXPECT_FALSE(ui.pointerDown(1, kCentre));
    ui.pointerUp(1, kCentre);
    EXPECT_EQ(counter().hits, 0);
}

TEST_F(HitTest, ClickFiresOnReleaseOverTheButtonThatWasPressed) {
    GameObject& root = canvas("Canvas");
    Counter& other = scene().create("Other").addComponent<Counter>();
    Button& a = button("A", root, {0.25f, 0.5f}, {200, 100}, counter(), "Hit");
    button("B", root, {0.75f, 0.5f}, {200, 100}, other, "Hit");
    // A quarter and three quarters of 1280, at half of 720.
    const glm::vec2 onA{320, 360}, onB{960, 360};

    // The pressed look follows the pointer, but the press stays with the button it began on:
    // leaving drops the look, and coming back restores it and lets the release click.
    ui.pointerDown(1, onA);
    EXPECT_TRUE(a.pressedLook());
    ui.pointerMove(1, onB);
    EXPECT_FALSE(a.pressedLook());
    ui.pointerUp(1, onB);  // released over another button: neither clicks
    EXPECT_EQ(counter().hits, 0);
    EXPECT_EQ(other.hits, 0);

    ui.pointerDown(1, onA);
    ui.pointerMove(1, onB);
    ui.pointerMove(1, onA);  // back over it before letting go
    EXPECT_TRUE(a.pressedLook());
    ui.pointerUp(1, onA);
    EXPECT_EQ(counter().hits, 1);
    EXPECT_FALSE(a.pressedLook());
}

TEST_F(HitTest, ALabelOnAButtonPassesTheTapToTheButtonAndListenersRun) {
    GameObject& root = canvas("Canvas");
    Button& b = button("OKbtn", root, {0.5f, 0.5f}, {200, 100}, counter(), "SetCode", OpArg::of(7));
    GameObject& label = scene().create("Label", &b.gameObject());
    label.addComponent<Text>().text = "OK";
    // The icon is a child of the button and takes taps itself, so a tap that lands on it has to be
    // passed on to its parent.
    GameObject& icon = scene().create("Icon", &b.gameObject());  // a tap-taking child image
    icon.addComponent<Image>();
    int heard = 0;
    b.onClick.push_back([&heard] { ++heard; });
    tapPx(kCentre);
    EXPECT_EQ(counter().lastCode, 7);
    EXPECT_EQ(heard, 1);
}

TEST_F(HitTest, AButtonWhoseTargetIsGoneLogsInsteadOfCrashing) {
    GameObject& root = canvas("Canvas");
    GameObject& logic = scene().create("Doomed");
    Counter& doomed = logic.addComponent<Counter>();
    Button& b = button("B", root, {0.5f, 0.5f}, {200, 100}, doomed, "Hit");
    destroy(&logic);
    // A frame runs between destroy and the tap, so the tap meets a button whose target no longer
    // exists.
    engine.runFrame(1.0f / 60);
    tapPx(kCentre);
    // The click still counts although nothing can be called, and the binding text is available
    // without the target.
    EXPECT_EQ(b.clickCount(), 1);
    EXPECT_EQ(b.binding(), "Counter.Hit");
    EXPECT_TRUE(Log::contains("UI: button Canvas/B is bound to Counter.Hit, whose target is gone"));
}

// A joystick-like component: records what reaches it.
class Stick : public Component, public PointerHandler {
    ENG_COMPONENT(Stick)
public:
    std::vector<std::string> events;
    glm::vec2 lastLocal{0.0f};
    void onPointerDown(const PointerEvent& e) override { record("down", e); }
    void onPointerDrag(const PointerEvent& e) override { record("drag", e); }
    void onPointerUp(const PointerEvent& e) override { record("up", e); }

private:
    // Keeps the names of the events in order but only the latest position, converted to the
    // widget's own units.
    void record(const char* what, const PointerEvent& e) {
        events.push_back(what);
        lastLocal = gameObject().getComponent<RectTransform>()->windowToLocal(e.position);
    }
};

TEST_F(HitTest, APointerHandlerKeepsItsPointerFromDownToUp) {
    // At this size a unit is a pixel, so the offsets of 50 and −20 below turn up as 50 and 20
    // without scaling.
    Screen::setSize(1920, 1080);
    GameObject& root = canvas("Controls");
    GameObject& pad = widget("Joystick", root, {0.2f, 0.3f}, {200, 200});
    pad.addComponent<Image>();
    Stick& stick = pad.addComponent<Stick>();
    const glm::vec2 centre{384, 756};  // (0.2 × 1920, 1080 − 0.3 × 1080)

    EXPECT_TRUE(ui.pointerDown(3, centre));
    EXPECT_TRUE(ui.pointerMove(3, centre + glm::vec2(50, -20)));
    EXPECT_NEAR(stick.lastLocal.x, 50, 0.01f);
    EXPECT_NEAR(stick.lastLocal.y, 20, 0.01f);                   // up the screen is +y in the widget's units
    EXPECT_TRUE(ui.pointerMove(3, centre + glm::vec2(900, 0)));  // far outside: still ours
    // Another finger elsewhere does not disturb it.
    EXPECT_FALSE(ui.pointerDown(4, {1800, 100}));
    EXPECT_TRUE(ui.pointerUp(3, centre));
    // Both moves of pointer 3 were delivered, the far one included, and the press of pointer 4
    // left no entry.
    EXPECT_EQ(stick.events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    EXPECT_FALSE(ui.pointerMove(3, centre)) << "released pointers are not the UI's";
}

// What a component type is to the UI is learnt from its first component: a second stick is a
// handler too, and a script that is no widget part (met first) takes no pointer.
TEST_F(HitTest, EveryComponentOfAHandlerTypeGetsItsPointer) {
    Screen::setSize(1920, 1080);
    GameObject& root = canvas("Controls");
    GameObject& left = widget("Left", root, {0.25f, 0.5f}, {200, 200});
    // This script is added ahead of the handler, so the UI meets a type that is no handler first;
    // that must not stop it from finding Stick on the same object.
    left.addComponent<Counter>();
    left.addComponent<Image>();
    Stick& a = left.addComponent<Stick>();
    GameObject& right = widget("Right", root, {0.75f, 0.5f}, {200, 200});
    right.addComponent<Image>();
    Stick& b = right.addComponent<Stick>();
    GameObject& plain = widget("Plain", root, {0.5f, 0.9f}, {200, 100});
    plain.addComponent<Image>();
    plain.addComponent<Counter>();
    engine.runFrame(1.0f / 60);

    // The middles of the two pads: 0.25 × 1920 = 480 and 0.75 × 1920 = 1440. Both are held at
    // once, so the pointers have to be kept apart by their ids.
    EXPECT_TRUE(ui.pointerDown(1, {480, 540}));
    EXPECT_TRUE(ui.pointerDown(2, {1440, 540}));
    EXPECT_TRUE(ui.pointerUp(1, {480, 540}));
    EXPECT_TRUE(ui.pointerUp(2, {1440, 540}));
    EXPECT_EQ(a.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"down", "up"}));
    const eng::UiNode* node = ui.layoutNow().nodeOf(plain);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->handler, nullptr) << "a script on a widget is no pointer handler";
    EXPECT_TRUE(node->takesTaps);
}

// Throws on the press only; drag and release are left to PointerHandler's own versions, so the
// test can end the press normally.
class Faulty : public Component, public PointerHandler {
    ENG_COMPONENT(Faulty)
public:
    void onPointerDown(const PointerEvent&) override { throw std::runtime_error("stick broke"); }
};

TEST_F(HitTest, AnExceptionFromAPointerHandlerIsLoggedNotThrown) {
    GameObject& root = canvas("Controls");
    GameObject& pad = widget("Pad", root, {0.5f, 0.5f}, {200, 200});
    pad.addComponent<Image>();
    pad.addComponent<Faulty>();
    // The inner check adds that the press still counts as taken: an exception must not make it
    // look like a miss.
    EXPECT_NO_THROW(EXPECT_TRUE(ui.pointerDown(1, kCentre)));
    EXPECT_TRUE(Log::contains("stick broke"));
    // The pointer is still held after the exception, or its release would not be the UI's.
    EXPECT_TRUE(ui.pointerUp(1, kCentre));
}

}  // namespace
