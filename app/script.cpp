#include "app/script.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/platform/web_url.h"
#include "engine/scene/engine.h"

namespace app {
namespace {

// Quotes group characters but do not end a word: dump "my file".json gives two words, dump and my
// file.json. Returns false when a quote is still open at the end of the line; out is then partly
// filled.
bool splitWords(const std::string& line, std::vector<std::string>& out) {
    std::string word;
    bool inQuotes = false, hasWord = false;
    for (char c : line) {
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            else
                word += c;
        } else if (c == '"') {
            inQuotes = true;
            // Set on the quote itself, so "" counts as an empty word although no character is
            // added.
            hasWord = true;
        } else if (c == '#') {
            // A comment starts at any unquoted '#', even inside a word: a#b gives a. Quotes keep
            // the character.
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // '\r' counts as a blank so that lines ending in CR LF do not leave it on the last
            // word.
            if (hasWord) out.push_back(word);
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (hasWord) out.push_back(word);
    return !inQuotes;
}

using eng::CommandResult;
using Args = std::vector<std::string>;

}  // namespace

ParsedScript parseScript(const std::string& text) {
    ParsedScript script;
    // An editor's byte-order mark is not part of the first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        ScriptLine sl;
        sl.number = number;
        if (!splitWords(line, sl.words)) {
            script.error = "unclosed quote";
            script.errorLine = number;
            return script;
        }
        if (!sl.words.empty()) script.lines.push_back(std::move(sl));
    }
    return script;
}

void registerBuiltinCommands(eng::Automation& automation, ScriptHost& host) {
    automation.registerCommand("wait", [&host](const Args& a, eng::AutomationHost&) {
        if (a.size() != 1) return CommandResult::failure("usage: wait SECONDS");
        double seconds = 0;
        if (std::string why = eng::readScriptSeconds(a[0], true, seconds); !why.empty())
            return CommandResult::failure(why);
        // Frame time, however many frames that takes (at --fixed-step HZ exactly SECONDS × HZ).
        // A quit during the wait (the game's own exit button, a stop signal) ends the script cleanly.
        host.runUntil([] { return false; }, seconds);
        return CommandResult::success();
    });
    automation.registerCommand("until", [&host](const Args& a, eng::AutomationHost&) {
        if (a.size() < 2 || a.size() > 3 || (a[0] != "scene" && a[0] != "active"))
            return CommandResult::failure("usage: until scene|active NAME [TIMEOUT]");
        double timeout = 60.0;
        if (a.size() == 3)
            if (std::string why = eng::readScriptSeconds(a[2], true, timeout); !why.empty())
                return CommandResult::failure("time-out " + why);
        const std::string name = a[1];
        std::function<bool()> done;
        if (a[0] == "scene")
            // Once the scene's first frame has run: its components have started, so what the
            // script sees next is what the first drawn frame of it shows.
            done = [name] {
                const eng::SceneManager& scenes = eng::engine().scenes();
                return scenes.activeSceneName() == name && scenes.activeSceneFrames() >= 1;
            };
        else
            done = [name] { return eng::engine().find(name) != nullptr; };
        if (host.runUntil(done, timeout)) return CommandResult::success();
        // A stop from outside ends the script cleanly (the runner sees to that); the game quitting
        // on its own before the condition held is a failure of the script.
        if (host.quitting()) return CommandResult::failure("the program quit while waiting for " + name);
        std::ostringstream why;
        why << "timed out after " << timeout << " s waiting for "
            << (a[0] == "scene" ? "scene " : "an active object named ") << name;
        if (a[0] == "scene") why << " (current scene: " << eng::engine().scenes().activeSceneName() << ")";
        return CommandResult::failure(why.str());
    });
    automation.registerCommand("dump", [&host](const Args& a, eng::AutomationHost&) {
        if (a.size() != 1) return CommandResult::failure("usage: dump FILE");
        std::string error;
        if (!host.writeDump(a[0], error)) return CommandResult::failure(error);
        return CommandResult::success();
    });
    // A step that may not be possible by the time it comes (the player caught, the level over):
    // its failure is logged and the script goes on.
    automation.registerCommand("try", [&automation](const Args& a, eng::AutomationHost& host) {
        if (a.empty()) return CommandResult::failure("usage: try COMMAND [ARG...]");
        const eng::ScriptCommand* cmd = a[0] == "try" ? nullptr : automation.command(a[0]);
        if (!cmd) return CommandResult::failure("unknown command '" + a[0] + "'");
        const CommandResult r = (*cmd)(Args(a.begin() + 1, a.end()), host);
        if (!r.ok) eng::log("try: " + a[0] + " failed: " + r.error);
        return CommandResult::success();
    });
    automation.registerCommand("background", [&host](const Args& a, eng::AutomationHost&) {
        if (!a.empty()) return CommandResult::failure("usage: background");
        host.goToBackground();
        return CommandResult::success();
    });
    automation.registerCommand("foreground", [&host](const Args& a, eng::AutomationHost&) {
        if (!a.empty()) return CommandResult::failure("usage: foreground");
        host.returnToForeground();
        return CommandResult::success();
    });
}

ScriptOutcome runScript(const ParsedScript& script, eng::Automation& automation, ScriptHost& host) {
    ScriptOutcome out;
    if (!script.error.empty()) {
        out.ok = false;
        out.line = script.errorLine;
        out.error = script.error;
        return out;
    }
    for (const ScriptLine& line : script.lines) {
        const std::string& name = line.words[0];
        if (name == "quit") {
            if (line.words.size() > 1) {
                out.ok = false;
                out.line = line.number;
                out.error = "quit: usage: quit (it takes no words after it)";
                return out;
            }
            out.quitCommand = true;
            return out;
        }
        if (host.quitting()) return out;
        const eng::ScriptCommand* cmd = automation.command(name);
        if (!cmd) {
            out.ok = false;
            out.line = line.number;
            out.error = "unknown command '" + eng::printableForLog(name, 80) + "'";
            return out;
        }
        Args args(line.words.begin() + 1, line.words.end());
        CommandResult r;
        try {
            r = (*cmd)(args, host);
        } catch (const std::exception& e) {
            r = CommandResult::failure(std::string("failed: ") + e.what());
        }
        // A stop from outside (a stop signal, --run-for's end) during a command that runs frames
        // is a clean quit, whatever the command could not finish.
        if (!r.ok && host.stopRequested()) return out;
        if (!r.ok) {
            out.ok = false;
            out.line = line.number;
            out.error = name + ": " + r.error;
            return out;
        }
    }
    return out;
}

}  // namespace app
