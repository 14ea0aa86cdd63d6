// The "key" script command.
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "input_fixture.h"
#include "tests/support/scene_driver.h"

namespace eng::test {
namespace {

// Feeds command words to the scene driver, then reads the result back through the static Input
// calls.
class CommandTest : public InputTest {
protected:
    CommandResult run(const std::vector<std::string>& words) { return drive.run(words); }
    // Built from the inherited `engine`, which the base class has constructed by then.
    testsupport::SceneDriver drive{engine};
};

TEST_F(CommandTest, KeyPressesAndReleases) {
    ASSERT_TRUE(run({"key", "lshift", "down"}).ok);
    frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::LeftShift));
    frame();
    EXPECT_TRUE(Input::getKey(KeyCode::LeftShift));
    // Upper case names the same key, as the release edge below shows.
    ASSERT_TRUE(run({"key", "LSHIFT", "up"}).ok);
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::LeftShift));
}

TEST_F(CommandTest, KeyRejectsBadArguments) {
    // In order: no key, no direction, a name that is no key, an unknown direction, one word too
    // many.
    const std::vector<std::vector<std::string>> bad = {
        {"key"}, {"key", "w"}, {"key", "shift", "down"}, {"key", "w", "press"}, {"key", "w", "down", "now"}};
    for (const auto& words : bad) {
        const CommandResult r = run(words);
        EXPECT_FALSE(r.ok) << words.size();
        EXPECT_FALSE(r.error.empty());
    }
    // A press taken in despite the error would show in this frame.
    frame();
    EXPECT_FALSE(Input::getKey(KeyCode::W)) << "a rejected command presses nothing";
}

}  // namespace
}  // namespace eng::test
