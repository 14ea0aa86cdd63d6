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

// A hidden GL window for a GL test, or nullptr with `why` saying what is missing (no X server, no
// window), for the test's skip message.
inline std::unique_ptr<Window> glTestWindow(int w, int h, std::string& why) {
    if (!XDisplay::available()) {
        why = "no X server for GL tests: " + XDisplay::reason();
        return nullptr;
    }
    std::string error;
    auto win = hiddenWindow(w, h, error);
    if (!win) why = "no GL window: " + error;
    return win;
}

}  // namespace eng::test
