/*
 * Drives the UI through text commands and checks what comes back: press finds a button by the
 * operation it is bound to, tap clicks at a fraction of the window, and the dump members report
 * texts and buttons as JSON. A test builds canvases and buttons bound to a counter, then calls run
 * or dump. The CommandResult shows what the caller is told and the counter shows whether a click
 * really arrived; both matter, since a command could report success without clicking anything.
 */
#include <string>
#include <vector>

#include "engine/ui/ui_automation.h"
#include "ui_fixture.h"

using namespace eng;
using uitest::Counter;
using uitest::UiFixture;

namespace {

class UiAutomationTest : public UiFixture {
protected:
    CommandResult run(const std::string& name, const std::vector<std::string>& args) {
        std::vector<std::string> words{name};
        words.insert(words.end(), args.begin(), args.end());
        return drive.run(words);
    }
    // Looks the member up by name and calls it at once, so the JSON shows the UI as it stands now;
    // dump again after a change.
    nlohmann::json dump(const std::string& member) { return engine.automation().dumpMembers().at(member)(); }
};

TEST_F(UiAutomationTest, PressMatchesTheBindingAndItsArgument) {
    GameObject& root = canvas("Canvas");
    button("Code3", root, {0.2f, 0.5f}, {100, 100}, counter(), "SetCode", OpArg::of(3));
    button("Code7", root, {0.5f, 0.5f}, {100, 100}, counter(), "SetCode", OpArg::of(7));
    button("Half", root, {0.65f, 0.5f}, {100, 100}, counter(), "SetCode", OpArg::of(0.5));
    button("HitBtn", root, {0.8f, 0.5f}, {100, 100}, counter(), "Hit");

    struct Case {
        std::vector<std::string> args;
        int code, hits;
    };
    const Case cases[] = {
        {{"Counter.SetCode", "7"}, 7, 0},
        {{"Counter.SetCode", "3"}, 3, 0},
        {{"Counter.SetCode", "7.0"}, 7, 0},   // numbers are compared as buttons write them
        {{"Counter.SetCode", "0.50"}, 0, 0},  // SetCode(int) receives 0.5 as 0
        {{"Counter.Hit"}, -1, 1},
    };
    for (const Case& c : cases) {
        // Both fields are reset because the cases share one counter. No case expects SetCode to
        // leave -1, so the 0.50 case, which expects 0, proves that its button was really called,
        // and -1 after Counter.Hit proves that SetCode was not.
        counter().lastCode = -1;
        counter().hits = 0;
        const CommandResult r = run("press", c.args);
        EXPECT_TRUE(r.ok) << c.args[0] << ": " << r.error;
        EXPECT_EQ(counter().lastCode, c.code) << c.args[0];
        EXPECT_EQ(counter().hits, c.hits) << c.args[0];
    }
}

TEST_F(UiAutomationTest, PressFailsClearlyWhenNoneOrSeveralButtonsQualify) {
    GameObject& root = canvas("Canvas");
    button("Hidden", root, {0.5f, 0.5f}, {100, 100}, counter(), "SetCode", OpArg::of(1)).gameObject().setActive(false);
    button("Dimmed", root, {0.5f, 0.5f}, {100, 100}, counter(), "SetCode", OpArg::of(2)).interactable = false;
    // The anchor stays at the middle of the canvas; the offset of 5000 units alone pushes the
    // button out of the window, so it is active and interactable but still not visible.
    button("OffScreen", root, {0.5f, 0.5f}, {100, 100}, counter(), "SetCode", OpArg::of(4))
        .gameObject()
        .getComponent<RectTransform>()
        ->anchoredPosition = {5000, 0};
    button("Twin1", root, {0.2f, 0.2f}, {100, 100}, counter(), "Hit");
    button("Twin2", root, {0.8f, 0.2f}, {100, 100}, counter(), "Hit");

    struct Case {
        std::vector<std::string> args;
        std::string errorHas;
    };
    const Case cases[] = {
        {{"Counter.SetCode", "9"}, "no visible, interactable button bound to Counter.SetCode(9)"},
        {{"Counter.SetCode"}, "no visible, interactable button bound to Counter.SetCode"},
        {{"Counter.SetCode", "1"}, "found: Canvas/Hidden (not visible)"},
        {{"Counter.SetCode", "2"}, "found: Canvas/Dimmed (not interactable)"},
        {{"Counter.SetCode", "4"}, "found: Canvas/OffScreen (not visible)"},
        {{"Counter.Hit"}, "2 visible, interactable buttons bound to Counter.Hit: Canvas/Twin1 Canvas/Twin2"},
        {{}, "usage: press BINDING [ARG]"},
    };
    for (const Case& c : cases) {
        const CommandResult r = run("press", c.args);
        EXPECT_FALSE(r.ok) << (c.args.empty() ? "(no args)" : c.args[0]);
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    }
    // Checked once after the loop, as nothing resets the counter in between: a stray click in one
    // of the seven cases would still show here.
    EXPECT_EQ(counter().hits, 0);
    EXPECT_EQ(counter().lastCode, -1);
}

TEST_F(UiAutomationTest, PressThroughACoveringPanelFailsAndNamesTheCover) {
    GameObject& root = canvas("Canvas");
    button("Play", root, {0.5f, 0.5f}, {200, 100}, counter(), "Hit");
    // Sort order 3 puts the panel's canvas over the button. The button itself is visible and
    // interactable, so press finds it; the failure comes from the click, which lands on the panel.
    GameObject& cover = canvas("Overlay", 3);
    panel("Interstitial", cover);
    const CommandResult r = run("press", {"Counter.Hit"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("did not reach Canvas/Play (Counter.Hit): Overlay/Interstitial is in front of it"),
              std::string::npos)
        << r.error;
    EXPECT_EQ(counter().hits, 0);
}

TEST_F(UiAutomationTest, TapHitsTheWindowFractionAndRejectsBadInput) {
    GameObject& root = canvas("Canvas");
    button("TopRight", root, {1, 1}, {300, 300}, counter(), "Hit");
    // Taps count y from the top and anchors count it from the bottom, so 0.95, 0.05 lies by the
    // corner that anchor {1, 1} names, and 0.05, 0.95 by the opposite one.
    EXPECT_TRUE(run("tap", {"0.95", "0.05"}).ok);
    EXPECT_EQ(counter().hits, 1);
    EXPECT_TRUE(run("tap", {"0.05", "0.95"}).ok);  // a miss is not an error
    EXPECT_EQ(counter().hits, 1);
    // In turn: above 1, not a number, y missing, below 0.
    for (const auto& bad :
         std::vector<std::vector<std::string>>{{"1.5", "0.5"}, {"x", "0.5"}, {"0.5"}, {"-0.1", "0"}}) {
        const CommandResult r = run("tap", bad);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(UiAutomationTest, DumpListsActiveTextsAndEveryButtonWithItsVisibility) {
    GameObject& root = canvas("Canvas");
    scene().create("TimeText", &root).addComponent<Text>().text = "02:05";
    GameObject& hiddenText = scene().create("HintText", &root);
    hiddenText.addComponent<Text>().text = "secret";
    hiddenText.setActive(false);
    button("PauseBtn", root, {0.5f, 0.5f}, {100, 100}, counter(), "Hit");
    GameObject& hud = canvas("HUD");
    button("NextBtn", hud, {0.5f, 0.5f}, {100, 100}, counter(), "SetCode", OpArg::of(2)).interactable = false;
    hud.getComponent<Canvas>()->setEnabled(false);

    const nlohmann::json texts = dump("texts");
    EXPECT_EQ(texts.value("Canvas/TimeText", ""), "02:05");
    EXPECT_FALSE(texts.contains("Canvas/HintText"));

    const nlohmann::json buttons = dump("buttons");
    // The button on the disabled canvas counts too. The loop below tells the two apart by path, so
    // they may come in either order.
    ASSERT_EQ(buttons.size(), 2u);
    for (const auto& b : buttons) {
        if (b["path"] == "Canvas/PauseBtn") {
            EXPECT_EQ(b["binding"], "Counter.Hit");
            EXPECT_TRUE(b["visible"]);
            EXPECT_TRUE(b["interactable"]);
        } else {
            EXPECT_EQ(b["path"], "HUD/NextBtn");
            EXPECT_EQ(b["binding"], "Counter.SetCode(2)");
            EXPECT_FALSE(b["visible"]) << "its canvas is disabled";
            EXPECT_FALSE(b["interactable"]);
        }
    }
}

}  // namespace
