#pragma once
// The automation contract's extension points: script commands and state-dump members that
// services register (the UI registers "press", audio the "sound" member, and so on).
// The app's script runner parses lines and dispatches to these.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

struct CommandResult {
    bool ok = true;
    std::string error;  // why it failed, for the script runner's message
    static CommandResult success() { return {}; }
    static CommandResult failure(std::string why) { return {false, std::move(why)}; }
};

// What a command may ask of the program running the script.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // Runs frames until `done` returns true (checked before each frame) or `timeoutSeconds` of
    // game time have passed; false on time-out or when the program is quitting.
    virtual bool runUntil(const std::function<bool()>& done, double timeoutSeconds) = 0;
    virtual void runFrames(int count) = 0;
    // Seconds of game time a frame advances by at time scale 1.
    virtual float frameSeconds() const = 0;
    virtual bool headless() const = 0;
};

// The longest a script may wait, or wait for something: a day of frame time. An endless one
// would keep the run from ever ending.
constexpr double kMaxScriptSeconds = 24.0 * 60.0 * 60.0;

// `word` as seconds for a wait or a time-out: a whole number from 0 (above 0 unless `zeroAllowed`)
// to kMaxScriptSeconds. Empty with `out` set when it is one; else what is wrong with it.
std::string readScriptSeconds(const std::string& word, bool zeroAllowed, double& out);

using ScriptCommand = std::function<CommandResult(const std::vector<std::string>& args, AutomationHost& host)>;
using DumpMember = std::function<nlohmann::json()>;

class Automation {
public:
    void registerCommand(const std::string& name, ScriptCommand cmd) { commands_[name] = std::move(cmd); }
    const ScriptCommand* command(const std::string& name) const {
        auto it = commands_.find(name);
        return it == commands_.end() ? nullptr : &it->second;
    }
    void registerDumpMember(const std::string& name, DumpMember fn) { dump_[name] = std::move(fn); }
    void unregisterDumpMember(const std::string& name) { dump_.erase(name); }
    const std::map<std::string, DumpMember>& dumpMembers() const { return dump_; }

private:
    std::map<std::string, ScriptCommand> commands_;
    std::map<std::string, DumpMember> dump_;
};

}  // namespace eng
