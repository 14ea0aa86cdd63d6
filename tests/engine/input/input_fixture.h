/*
 * Sets up an engine with an InputSystem and a 1280 by 720 screen, and builds SDL events without a
 * device. Tests pass events to send(), which hands them straight to InputSystem::handleEvent, and
 * then call frame() to advance the engine before they read the results. frame() steps by a fixed
 * 1/60 second, so frame counts stand for time. The event builders zero the SDL_Event first, so
 * fields they don't set read as zero.
 */
#pragma once
// A headless engine with an input system, and helpers that build platform events by hand.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"

namespace eng::test {

constexpr float kStep = 1.0f / 60.0f;

inline SDL_Event keyEvent(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

inline SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    // Not SDL_TOUCH_MOUSEID, which marks a click mirrored from a touch.
    e.button.which = 0;
    return e;
}

inline SDL_Event mouseMotion(int x, int y, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

// Finger positions are fractions of the window, as the platform reports them.
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    // Not SDL_MOUSE_TOUCHID, so the touch counts as a real finger.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    return e;
}

inline SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad = 0) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

inline SDL_Event padButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 0) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

class InputTest : public ::testing::Test {
protected:
    InputTest() : input(engine.addSubsystem<InputSystem>()) { Screen::setSize(1280, 720); }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.runFrame(kStep);
    }
    void send(const SDL_Event& e) { input.handleEvent(e); }
    // Registers and loads a scene built by `build`.
    void loadScene(std::function<void(Scene&)> build) {
        engine.scenes().registerScene("Test", [build](SceneRecipe& r) { r.step("build", build); });
        engine.scenes().loadSceneNow("Test");
    }

    // Must stay declared before `input`, whose initialiser calls into it.
    Engine engine;
    InputSystem& input;
};

}  // namespace eng::test
