#include "engine/input/input_commands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/input/first_person_controller.h"
#include "engine/input/input_system.h"
#include "engine/scene/automation.h"

namespace eng {
namespace {

// A whole word as a finite number; nullopt for "12abc", "nan", "" and the like.
std::optional<float> parseNumber(const std::string& word) {
    if (word.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

void registerInputCommands(Automation& automation, InputSystem& input) {
    // The runner hands over the words after the command's name and prefixes failures with it.
    automation.registerCommand("key", [&input](const std::vector<std::string>& args, AutomationHost&) {
        if (args.size() != 2) return CommandResult::failure("usage: key KEY down|up");
        const auto code = keyCodeFromName(args[0]);
        if (!code)
            return CommandResult::failure("unknown key '" + args[0] +
                                          "' (a letter, a digit, lshift, rshift, lctrl, rctrl, space, escape, "
                                          "return, up, down, left, right, mouse0 or mouse1)");
        if (args[1] != "down" && args[1] != "up")
            return CommandResult::failure("expected down or up after " + args[0] + ", got '" + args[1] + "'");
        input.injectKey(*code, args[1] == "down");
        return CommandResult::success();
    });
    automation.registerCommand("look", [](const std::vector<std::string>& args, AutomationHost&) {
        if (args.size() != 2) return CommandResult::failure("usage: look YAW PITCH (degrees)");
        const auto yaw = parseNumber(args[0]);
        const auto pitch = parseNumber(args[1]);
        if (!yaw || !pitch)
            return CommandResult::failure("YAW and PITCH must be numbers of degrees, got '" + args[0] + "' '" +
                                          args[1] + "'");
        FirstPersonController* fpc = FirstPersonController::current();
        if (!fpc) return CommandResult::failure("no active first-person controller");
        fpc->turn(*yaw, *pitch);
        return CommandResult::success();
    });
}

}  // namespace eng
