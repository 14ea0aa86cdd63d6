/*
 * Registers a command that checks a key name and a direction, then queues the change in the input
 * system instead of altering the key state at once.
 */
#include "engine/input/input_commands.h"

#include "engine/input/input_system.h"
#include "engine/scene/automation.h"

namespace eng {

void registerInputCommands(Automation& automation, InputSystem& input) {
    // The runner hands over the words after the command's name and prefixes failures with it.
    automation.registerCommand("key", [&input](const std::vector<std::string>& args, AutomationHost&) {
        if (args.size() != 2) return CommandResult::failure("usage: key KEY down|up");
        const auto code = keyCodeFromName(args[0]);
        if (!code)
            return CommandResult::failure("unknown key '" + args[0] +
                                          "' (a letter, a digit, lshift, rshift, lctrl, rctrl, space, escape, "
                                          "return, up, down, left, right, mouse0 or mouse1)");
        // The match is exact, so "Down" is refused too. Past this test a word that is not down
        // must be up, which the call below relies on.
        if (args[1] != "down" && args[1] != "up")
            return CommandResult::failure("expected down or up after " + args[0] + ", got '" + args[1] + "'");
        input.injectKey(*code, args[1] == "down");
        return CommandResult::success();
    });
}

}  // namespace eng
