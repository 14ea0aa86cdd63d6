/*
 * Sets a variable for the window's opening and unsets it afterwards, if it was set here.
 */
#include "app/window_environment.h"

#include <cstdlib>

namespace app {
namespace {
constexpr const char* kComposeFile = "XCOMPOSEFILE";
}

void WindowEnvironment::beforeWindowOpens() {
    // A true flag means there is something to undo.
    if (composeTableSet_ || std::getenv(kComposeFile)) return;
    composeTableSet_ = ::setenv(kComposeFile, "/dev/null", 0) == 0;
}

void WindowEnvironment::afterWindowOpened() {
    if (composeTableSet_) ::unsetenv(kComposeFile);
    composeTableSet_ = false;
}

}  // namespace app
