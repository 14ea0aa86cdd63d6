#pragma once
// The size of the drawable area in pixels. Set by the window (or by the app in headless runs,
// from --window) so that projection, UI layout and hit testing work headless. The current engine
// keeps it: a fresh engine starts at 1280×720, or at the size set while no engine existed (a
// window opened before the engine), and that size goes back to 1280×720 when the engine ends.
namespace eng {

struct Screen {
    static int width();
    static int height();
    static void setSize(int w, int h);
    // Used by the engine as it starts and ends.
    static int widthWithoutEngine();
    static int heightWithoutEngine();
    static void resetWithoutEngine();
};

}  // namespace eng
