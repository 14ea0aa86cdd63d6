#pragma once
// A display for GL tests: the one in $DISPLAY, else an Xvfb this process starts (and stops at
// exit) on a free display number. Tests call available() and skip with reason() when false.
#include <memory>
#include <string>

#include "engine/render/window.h"

namespace eng::test {

struct XDisplay {
    static bool available();
    static const std::string& reason();
};

// A hidden GL window of w×h without vsync, as the GL tests draw into; nullptr with `error` set
// when none opens.
inline std::unique_ptr<Window> hiddenWindow(int w, int h, std::string& error) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.vsync = false;
    return Window::open(o, error);
}

}  // namespace eng::test
