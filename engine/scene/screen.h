#pragma once
// The size of the drawable area in pixels. Set by the window (or by the app in headless runs,
// from --window, default 1280×720) so that projection, UI layout and hit testing work headless.
namespace eng {

struct Screen {
    static int width();
    static int height();
    static void setSize(int w, int h);
};

}  // namespace eng
