#pragma once
// Key codes as the game reads them: letters are their lowercase ASCII codes, digits 48..57,
// and the named keys below keep the numbers game code compares against (left Shift is 304).
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    Mouse0 = 323,
    Mouse1 = 324,
};

// The names script commands use: single letters and digits, "lshift", "rshift", "lctrl",
// "rctrl", "space", "escape", "return", "up", "down", "left", "right", "mouse0", "mouse1".
// Case-insensitive; nullopt for anything else.
std::optional<KeyCode> keyCodeFromName(std::string_view name);
// The script name of a code ("lshift"), or its number when it has none.
std::string keyCodeName(KeyCode code);
// A key from the platform's keyboard symbol (SDL_Keycode); nullopt for keys the game has no
// code for.
std::optional<KeyCode> keyCodeFromSdl(int sdlKeycode);

}  // namespace eng
