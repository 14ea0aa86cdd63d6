/*
 * Opens the game window with an OpenGL context and keeps the drawable size up to date. open()
 * tries desktop GL, then GLES, keeps the first pair of window and context that works, and picks
 * the shader preamble to match; on failure it returns null with the reason in `error`. Window
 * events and the opening itself go through refreshDrawableSize(), which also passes the size on to
 * Screen.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <charconv>

#include "engine/platform/log.h"
#include "engine/render/gl.h"
#include "engine/scene/screen.h"

namespace eng {

bool WindowOptions::parseSize(const std::string& text, int& width, int& height, std::string& error) {
    const auto x = text.find_first_of("xX");
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    // Each number must use up all the text on its side of the x, so "1280x720p" fails here. An
    // empty side or an overflowing number leaves its 0 in place and is turned down by the range
    // check below.
    if (x == std::string::npos || std::from_chars(text.data(), text.data() + x, w).ptr != text.data() + x ||
        std::from_chars(text.data() + x + 1, end, h).ptr != end) {
        error = "window size must look like 1280x720, got \"" + text + "\"";
        return false;
    }
    if (w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "window size " + text + " is out of range (64 to 16384 pixels a side)";
        return false;
    }
    // Written only once both sides have passed, so a failed parse leaves the caller's size as it
    // was.
    width = w;
    height = h;
    return true;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> win(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Desktop GL 3.3 core first; GLES 3.0 where that is all there is (phones).
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    std::string lastError;
    for (const Attempt& a : attempts) {
        if (options.gles && !a.gles) continue;
        // Clears what an earlier attempt set, so the GLES try starts from SDL's defaults.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // The window is made anew for each attempt because SDL wants the GL attributes set before
        // the window is created.
        win->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
        if (!win->window_) {
            lastError = SDL_GetError();
            continue;
        }
        win->context_ = SDL_GL_CreateContext(win->window_);
        if (win->context_) {
            win->gles_ = a.gles;
            break;
        }
        lastError = SDL_GetError();
        SDL_DestroyWindow(win->window_);
        win->window_ = nullptr;
    }
    if (!win->context_) {
        error = std::string(options.gles ? "cannot open an OpenGL ES 3.0 window: "
                                         : "cannot open an OpenGL 3.3 or OpenGL ES 3.0 window: ") +
                lastError;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // GLSL wants #version ahead of everything else. GLSL ES has no default precision for floats in
    // fragment shaders, nor for sampler2DShadow in either stage, so the shared sources would not
    // compile there without these lines.
    win->preamble_ = win->gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                  "precision highp sampler2DShadow;\n"
                                : "#version 330 core\n";
    // Has to run before the log line below, which prints the size it finds.
    win->refreshDrawableSize();
    log(std::string("Window: ") + std::to_string(win->drawableW_) + "x" + std::to_string(win->drawableH_) + ", " +
        reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return win;
}

Window::~Window() {
    // The context goes before the window it was made for; either may be null when opening failed.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::handleEvent(const SDL_Event& event) {
    // SDL's queue carries events for every window, so those of others are dropped by id.
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            refreshDrawableSize();
            break;
        default:
            break;
    }
}

// Drawable pixels per window unit: a 1280-wide window with a 2560-wide drawable gives 2.0. A
// window reporting no width gives 1.0 instead of a division by zero.
float Window::pixelScale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? float(drawableW_) / float(w) : 1.0f;
}

void Window::refreshDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // Keeps both sides at 1 or more, so code dividing by the size, as for an aspect ratio, never
    // meets zero.
    if (drawableW_ < 1) drawableW_ = 1;
    if (drawableH_ < 1) drawableH_ = 1;
    Screen::setSize(drawableW_, drawableH_);
}

}  // namespace eng
