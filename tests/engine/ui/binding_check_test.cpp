// Operation names are checked where they are bound (a button, a deferred call), not when used.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"

using namespace eng;

namespace {

class Door : public Component {
    ENG_COMPONENT(Door)
public:
    int opened = 0;
    void Open() { ++opened; }

protected:
    void bindOperations() override { bind("Open", &Door::Open); }
};

// Counts lines, not occurrences: find compared with npos gives 0 or 1, so a line that holds the
// fragment twice still adds one.
int linesWith(const std::string& fragment) {
    int n = 0;
    for (const auto& l : Log::lines()) n += l.find(fragment) != std::string::npos;
    return n;
}

class BindingCheck : public ::testing::Test {
protected:
    BindingCheck() {
        // The log is shared by the whole process, so lines left by an earlier test would spoil the
        // counts.
        Log::clear();
        e.scenes().registerScene("A", [this](SceneRecipe& r) {
            r.step("build", [this](Scene& s) {
                door = &s.create("Door").addComponent<Door>();
                button = &s.create("OpenBtn").addComponent<Button>();
            });
        });
        e.scenes().loadSceneNow("A");
    }
    Engine e;
    Door* door = nullptr;
    Button* button = nullptr;
};

TEST_F(BindingCheck, AKnownOperationBindsSilently) {
    button->setBinding(*door, "Open");
    door->invoke("Open", 0.1f);
    door->invokeRepeating("Open", 0.2f, 1.0f);
    EXPECT_EQ(linesWith("Binding"), 0);
    // No frame has run, so the delayed calls are still waiting and the one opening comes from the
    // click alone.
    button->click();
    EXPECT_EQ(door->opened, 1);
}

#ifdef NDEBUG
TEST_F(BindingCheck, AnUnknownOperationIsLoggedOnceWithItsBindingText) {
    button->setBinding(*door, "Opne", OpArg::of(2));
    button->setBinding(*door, "Opne", OpArg::of(2));
    EXPECT_EQ(linesWith("Binding \"Door.Opne(2)\": Door has no operation named \"Opne\""), 1);

    door->invokeRepeating("Shut", 0.0f, 0.1f);
    door->invoke("Shut", 0.0f);
    EXPECT_EQ(linesWith("\"Door.Shut (invokeRepeating)\""), 1);
    EXPECT_EQ(linesWith("\"Door.Shut (invoke)\""), 1);
    EXPECT_FALSE(door->isInvoking("Shut")) << "a call that can never run is not scheduled";
    // Half a second passes, five periods of the 0.1 s repeat. The count of two is the pair of
    // lines already logged, one for invokeRepeating and one for invoke.
    for (int i = 0; i < 30; ++i) e.runFrame(1.0f / 60.0f);
    EXPECT_EQ(linesWith("Shut"), 2) << "nothing more is logged as time passes";
}
#else
TEST_F(BindingCheck, AnUnknownOperationFailsAnAssertionInDebugBuilds) {
    // Threadsafe style runs the statement in a freshly started child process; the abort happens
    // there, so door and button are still intact here for the next check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(button->setBinding(*door, "Opne"), "bound by a name");
    EXPECT_DEATH(door->invoke("Shut", 1.0f), "bound by a name");
    EXPECT_DEATH(door->invokeRepeating("Shut", 1.0f, 1.0f), "bound by a name");
}
#endif

}  // namespace
