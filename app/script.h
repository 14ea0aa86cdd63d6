#pragma once
// Automation scripts: one command a line, '#' starts a comment. The built-in commands (wait,
// until, dump, background, foreground, quit) are registered here; services register the rest
// (press, tap, key, look, aim, goto, screenshot) in the engine's Automation registry.
#include <string>
#include <vector>

#include "engine/scene/automation.h"

namespace app {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;  // command first; "double quotes" keep spaces in a word
};

struct ParsedScript {
    std::vector<ScriptLine> lines;
    std::string error;  // a line that cannot be split (an unclosed quote)
    int errorLine = 0;
};

ParsedScript parseScript(const std::string& text);

struct ScriptOutcome {
    bool ok = true;
    bool quitCommand = false;  // the script asked to quit
    int line = 0;
    std::string error;
};

// What the built-in commands need from the program.
class ScriptHost : public eng::AutomationHost {
public:
    // False with `error` set when the dump could not be written.
    virtual bool writeDump(const std::string& path, std::string& error) = 0;
    virtual void goToBackground() = 0;
    virtual void returnToForeground() = 0;
    virtual bool quitting() const = 0;
    // A quit asked for from outside the game (a stop signal, the end of --run-for, the window
    // closed), not by the game itself: a script it cuts short ends cleanly.
    virtual bool stopRequested() const = 0;
};

void registerBuiltinCommands(eng::Automation& automation, ScriptHost& host);

// Runs the commands in order; stops at the first failure or at `quit`.
ScriptOutcome runScript(const ParsedScript& script, eng::Automation& automation, ScriptHost& host);

}  // namespace app
