/*
 * Converts between script names, SDL key symbols and the game's KeyCode values. Letters and digits
 * pass through by number, since KeyCode gives them their ASCII codes. The other keys go through
 * one table for names, used in both directions, and one switch for SDL symbols. Input that matches
 * nothing gives nullopt, so callers must check before using the result.
 */
#include "engine/input/key_code.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <utility>

namespace eng {
namespace {

struct NamedKey {
    std::string_view name;
    KeyCode code;
};

// Names must be lowercase here: keyCodeFromName lowers its input and then compares exactly.
constexpr std::array<NamedKey, 13> kNamedKeys{{
    {"lshift", KeyCode::LeftShift},
    {"rshift", KeyCode::RightShift},
    {"lctrl", KeyCode::LeftControl},
    {"rctrl", KeyCode::RightControl},
    {"space", KeyCode::Space},
    {"escape", KeyCode::Escape},
    {"return", KeyCode::Return},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"mouse0", KeyCode::Mouse0},
    {"mouse1", KeyCode::Mouse1},
}};

}  // namespace

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    std::string lower;
    lower.reserve(name.size());
    // tolower is undefined for negative values, and a plain char may be signed, hence the cast to
    // unsigned char first.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower.size() == 1) {
        char c = lower[0];
        // "W" was lowered to 'w', 119, which is KeyCode::W itself. Any other single character has
        // no name.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<KeyCode>(c);
        return std::nullopt;
    }
    for (const auto& k : kNamedKeys)
        if (k.name == lower) return k.code;
    return std::nullopt;
}

std::string keyCodeName(KeyCode code) {
    int n = static_cast<int>(code);
    if ((n >= 'a' && n <= 'z') || (n >= '0' && n <= '9')) return std::string(1, static_cast<char>(n));
    for (const auto& k : kNamedKeys)
        if (k.code == code) return std::string(k.name);
    return std::to_string(n);
}

std::optional<KeyCode> keyCodeFromSdl(int sym) {
    // Letters, digits and the control characters SDL shares with ASCII keep their values.
    if ((sym >= 'a' && sym <= 'z') || (sym >= '0' && sym <= '9')) return static_cast<KeyCode>(sym);
    // SDL numbers the arrows and modifiers from bit 30 up, far beyond KeySet's 512, so a plain
    // cast would give a code that KeySet drops.
    switch (sym) {
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back key means what Escape means
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return std::nullopt;
    }
}

}  // namespace eng
