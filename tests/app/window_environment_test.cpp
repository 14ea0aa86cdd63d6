// The environment the window opens in: an empty compose table while it opens, unless the player
// named one, and the player's environment back afterwards.
#include "app/window_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> composeFile() {
    const char* v = std::getenv("XCOMPOSEFILE");
    return v ? std::optional<std::string>(v) : std::nullopt;
}

}  // namespace

TEST(WindowEnvironment, AnEmptyComposeTableOnlyWhileTheWindowOpensAndOnlyWhenNoneIsNamed) {
    const std::optional<std::string> before = composeFile();
    ::unsetenv("XCOMPOSEFILE");
    {
        app::WindowEnvironment env;
        env.beforeWindowOpens();
        EXPECT_EQ(composeFile(), "/dev/null");
        env.afterWindowOpened();
        EXPECT_EQ(composeFile(), std::nullopt);  // what the game starts later does not inherit it
    }
    ::setenv("XCOMPOSEFILE", "/home/player/.XCompose", 1);
    {
        app::WindowEnvironment env;
        env.beforeWindowOpens();
        EXPECT_EQ(composeFile(), "/home/player/.XCompose");  // the player's own table is read
        env.afterWindowOpened();
        EXPECT_EQ(composeFile(), "/home/player/.XCompose");  // and kept
    }
    if (before)
        ::setenv("XCOMPOSEFILE", before->c_str(), 1);
    else
        ::unsetenv("XCOMPOSEFILE");
}
