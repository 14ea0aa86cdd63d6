#pragma once
// The program's window and its OpenGL context (3.3 core on desktop; the shaders keep to what
// GLSL ES 3.00 also accepts). The app owns the SDL event pump and forwards every event to
// handleEvent(). The window must outlive the engine that holds the Renderer drawing into it.
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace eng {

struct WindowOptions {
    int width = 1280, height = 720;  // window size in screen units (points on HiDPI screens)
    bool fullscreen = false;         // borderless, at the desktop's resolution
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  // for tests and benchmarks
    bool gles = false;    // ask for OpenGL ES 3.0 (the phones' API) even on desktop
    std::string title = "Banger Rescue";

    // Reads "WxH" (e.g. "1280x720") into width and height; false with a message on bad input.
    static bool parseSize(const std::string& text, int& width, int& height, std::string& error);
};

class Window {
public:
    // A window with a current GL context, or nullptr with `error` saying why.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void swap();
    // Resize and display-change events update the drawable size and eng::Screen.
    void handleEvent(const SDL_Event& event);
    // The drawable in pixels (larger than the window size on HiDPI screens).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Drawable pixels per window unit, for mapping mouse and touch positions.
    float pixelScale() const;
    // The first lines of every shader: "#version 330 core" on desktop GL, "#version 300 es"
    // (with default precisions) on GLES.
    const std::string& shaderPreamble() const { return preamble_; }
    bool isGles() const { return gles_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    void refreshDrawableSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableW_ = 1, drawableH_ = 1;
    bool gles_ = false;
    std::string preamble_;
};

}  // namespace eng
