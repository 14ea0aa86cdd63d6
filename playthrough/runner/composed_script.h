#pragma once
// A run's script, put together from the walkthrough files: the menus, the level, and the
// runner's own lines (dumps between the commands). Every line remembers where it came from, so a
// failure at line N of the composed script can be shown as the walkthrough file and line.
#include <map>
#include <string>
#include <vector>

namespace playthrough {

struct ScriptOrigin {
    std::string file;  // the walkthrough file, or "" for a line the runner added
    int line = 0;      // 1-based line in that file
    std::string text;  // the line as written (before substitution)
};

// Words replaced in the walkthrough files: "$LEVEL" → "4", "$MODE" → "1".
using Substitutions = std::map<std::string, std::string>;

class ComposedScript {
public:
    // Appends a walkthrough file, replacing the substitutions' words, and after every command a
    // `dump` of the state to `progressDump` (when not empty). Throws std::runtime_error when the
    // file cannot be read, names a word that has no substitution or has a command that is not a
    // player's own input (see notAPlayersInput).
    void addFile(const std::string& path, const Substitutions& words, const std::string& progressDump);
    // Appends one command of the runner's own.
    void addCommand(const std::string& command);

    std::string text() const;
    size_t lineCount() const { return lines_.size(); }
    // Where composed line `number` (1-based) came from; nullptr outside the script.
    const ScriptOrigin* origin(int number) const;
    // The nearest walkthrough line at or before composed line `number` (the runner's dumps
    // belong to the command before them).
    const ScriptOrigin* walkthroughLineAtOrBefore(int number) const;

private:
    void add(std::string line, ScriptOrigin origin);
    std::vector<std::string> lines_;
    std::vector<ScriptOrigin> origins_;
};

// A path as one word of a script line (quoted when it holds a space).
std::string scriptWord(const std::string& word);

// Replaces every "$NAME" in `line`; throws when a "$NAME" has no substitution.
std::string substitute(const std::string& line, const Substitutions& words);

// Whether a script line holds a command (not blank, not only a comment).
bool isCommand(const std::string& line);

// Why a walkthrough command is not something a player does, or "" when it is. A player walks
// (`goto`, or holding the walk keys W A S D and Shift with `key`), looks (`aim`, `look`), presses
// the on-screen buttons (`press`) and lets time pass (`wait`, `until`); taps at raw screen points,
// dumps, screenshots, app events and quitting are the runner's or nobody's.
std::string notAPlayersInput(const std::string& command);

}  // namespace playthrough
