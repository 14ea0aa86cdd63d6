#pragma once
// A display for GL tests: the one in $DISPLAY, else an Xvfb this process starts (and stops at
// exit) on a free display number. Tests call available() and skip with reason() when false.
#include <string>

namespace eng::test {

struct XDisplay {
    static bool available();
    static const std::string& reason();
};

}  // namespace eng::test
