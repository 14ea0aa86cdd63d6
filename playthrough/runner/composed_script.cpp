/*
 * Builds the script text line by line while keeping a parallel record of where each line came
 * from. addFile expands the substitutions, refuses commands a player could not give, and stores
 * the line with its origin, followed by an optional dump command with an empty origin. Because
 * lines and origins grow together through add, a composed line number leads straight back to a
 * walkthrough file and line.
 */
#include "playthrough/runner/composed_script.h"

#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace playthrough {

std::string scriptWord(const std::string& word) {
    if (word.find_first_of(" \t") == std::string::npos) return word;
    return "\"" + word + "\"";
}

std::string substitute(const std::string& line, const Substitutions& words) {
    std::string out;
    for (size_t i = 0; i < line.size();) {
        if (line[i] != '$') {
            out += line[i++];
            continue;
        }
        // The name runs over capitals and underscores only, so "$LEVEL2" reads as "$LEVEL"
        // followed by "2". The inserted value is not scanned again for further names.
        size_t end = i + 1;
        while (end < line.size() && (std::isupper(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
        const std::string name = line.substr(i, end - i);
        auto found = words.find(name);
        if (found == words.end()) throw std::runtime_error("no value for '" + name + "'");
        out += found->second;
        i = end;
    }
    return out;
}

bool isCommand(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && line[first] != '#';
}

// Works as an allow list: a verb not named here is refused, so a new player command must be added
// to kPlayers first.
std::string notAPlayersInput(const std::string& command) {
    std::istringstream in(command);
    std::string verb, key, how;
    in >> verb;
    constexpr std::array<std::string_view, 6> kPlayers{"goto", "aim", "look", "press", "wait", "until"};
    for (std::string_view v : kPlayers)
        if (verb == v) return "";
    if (verb == "key") {
        in >> key >> how;
        constexpr std::array<std::string_view, 5> kWalkKeys{"w", "a", "s", "d", "lshift"};
        for (std::string_view k : kWalkKeys)
            if (key == k) return "";
        return "'key " + key + "' is not a walking key (w, a, s, d, lshift)";
    }
    return "'" + verb + "' is not a player's input (goto, aim, look, press, the walking keys, wait, until)";
}

void ComposedScript::addFile(const std::string& path, const Substitutions& words, const std::string& progressDump) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string expanded;
        try {
            // Comments and blank lines are kept as written, so a "$" inside a comment needs no
            // substitution.
            expanded = isCommand(line) ? substitute(line, words) : line;
        } catch (const std::exception& e) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
        }
        // The expanded text is checked, because a substitution could supply the verb or the key.
        if (isCommand(line))
            if (std::string why = notAPlayersInput(expanded); !why.empty())
                throw std::runtime_error(path + ":" + std::to_string(number) + ": " + why);
        add(expanded, {path, number, line});
        if (isCommand(line) && !progressDump.empty()) add("dump " + scriptWord(progressDump), {});
    }
}

void ComposedScript::addCommand(const std::string& command) { add(command, {}); }

// The only place that appends, which keeps both vectors the same length and index n - 1 valid in
// each.
void ComposedScript::add(std::string line, ScriptOrigin origin) {
    lines_.push_back(std::move(line));
    origins_.push_back(std::move(origin));
}

std::string ComposedScript::text() const {
    std::ostringstream s;
    for (auto& l : lines_) s << l << '\n';
    return s.str();
}

// The pointer refers into the vector, so it must not be kept across a later addFile or addCommand.
const ScriptOrigin* ComposedScript::origin(int number) const {
    if (number < 1 || number > static_cast<int>(origins_.size())) return nullptr;
    return &origins_[number - 1];
}

const ScriptOrigin* ComposedScript::walkthroughLineAtOrBefore(int number) const {
    // A number past the end starts at the last line; an empty file name marks a runner's line and
    // is stepped over.
    for (int n = std::min(number, static_cast<int>(origins_.size())); n >= 1; --n)
        if (!origins_[n - 1].file.empty()) return &origins_[n - 1];
    return nullptr;
}

}  // namespace playthrough
