// The "look" script command.
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "engine/controls/first_person_controller.h"
#include "tests/support/scene_driver.h"

namespace eng::test {
namespace {

// Script words go through the same driver for every case, so the commands are tested as a script
// would issue them, against the engine of the base fixture.
class CommandTest : public ControlsTest {
protected:
    CommandResult run(const std::vector<std::string>& words) { return drive.run(words); }
    testsupport::SceneDriver drive{engine};
};

TEST_F(CommandTest, LookTurnsTheActiveControllerAtOnce) {
    FirstPersonController* fpc = nullptr;
    loadScene([&](Scene& s) {
        GameObject& body = s.create("Player");
        s.create("PlayerCamera", &body);
        fpc = &body.addComponent<FirstPersonController>();
    });
    ASSERT_TRUE(run({"look", "30", "-10.5"}).ok);
    // A positive first argument turns right while yaw() grows to the left, so 30 reads back as
    // -30. Pitch keeps its sign.
    EXPECT_NEAR(fpc->yaw(), -30.0f, 1e-3f);
    EXPECT_NEAR(fpc->pitch(), -10.5f, 1e-3f);
    // Angles add to the current view: yaw -30 + 30 = 0, and pitch -10.5 + 100 = 89.5, which is
    // held at the limit of 85.
    ASSERT_TRUE(run({"look", "-30", "100"}).ok);
    EXPECT_NEAR(fpc->yaw(), 0.0f, 1e-3f);
    EXPECT_NEAR(fpc->pitch(), 85.0f, 1e-3f);

    // Each row has at least two words, so words[1] exists for the message. The pitch check
    // afterwards shows that refused commands left it alone.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"look", "abc", "0"}, {"look", "1e", "0"}, {"look", "nan", "0"}, {"look", "10"}, {"look", "", "0"}})
        EXPECT_FALSE(run(words).ok) << words[1];
    EXPECT_NEAR(fpc->pitch(), 85.0f, 1e-3f);
}

TEST_F(CommandTest, LookWithoutAControllerFails) {
    const CommandResult r = run({"look", "10", "0"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("no active first-person controller"), std::string::npos);
}

}  // namespace
}  // namespace eng::test
