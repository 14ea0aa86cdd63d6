// Started from a terminal with no display and without --headless, the game says why it cannot
// show a window and fails, instead of running unseen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/game_run.h"

namespace {

// Unsets an environment variable for the scope, then puts it back.
class Unset {
public:
    explicit Unset(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        ::unsetenv(name);
    }
    ~Unset() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(NoDisplay, AWindowedRunWithoutADisplaySaysSoAndFails) {
    Unset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    e2e::GameRun run;
    auto r = run.start({"--run-for", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("no display to open a window on"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("--headless"), std::string::npos);

    auto headless = run.start({"--headless", "--run-for", "1"});  // headless needs no display
    EXPECT_EQ(headless.exitCode, 0) << headless.stderrText;
}

}  // namespace
