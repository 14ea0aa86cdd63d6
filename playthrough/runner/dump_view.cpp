/*
 * Answers questions about a JSON dump of the game's state and condenses it into one line of text
 * for a person to read. Objects and texts are keyed by slash-separated paths, and the lookups
 * match a name against the end of such a path. Missing sections give empty results instead of
 * errors, because each lookup checks that its section exists and has the right type before reading
 * it. describeState builds on the same helpers.
 */
#include "playthrough/runner/dump_view.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace playthrough {
namespace {

// Matches whole segments only: for "Canvas/TimeText" and "TimeText" the character before the match
// is a slash, while "Canvas/BonusTimeText" fails that test. The size check comes first so that the
// index before the match stays within the path.
bool endsWithName(const std::string& path, const std::string& name) {
    if (path == name) return true;
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

std::string lastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Anything other than a three-element array gives "?", so a malformed position does not spoil the
// rest of the description.
std::string formatPosition(const Json& p) {
    if (!p.is_array() || p.size() != 3) return "?";
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p[0].get<double>(), p[1].get<double>(), p[2].get<double>());
    return buf;
}

}  // namespace

// The error text is written only on failure; on success the caller's string is left as it was.
std::optional<Json> readJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "no file " + path;
        return std::nullopt;
    }
    try {
        return Json::parse(in);
    } catch (const std::exception& e) {
        error = path + " is not JSON: " + e.what();
        return std::nullopt;
    }
}

std::vector<std::string> pathsNamed(const Json& dump, const std::string& name) {
    std::vector<std::string> out;
    if (!dump.contains("objects") || !dump["objects"].is_object()) return out;
    for (auto& [path, obj] : dump["objects"].items())
        if (endsWithName(path, name)) out.push_back(path);
    return out;
}

// Several objects may share a name under different parents; one active match is enough, and an
// object without an "active" entry counts as inactive.
bool anyActive(const Json& dump, const std::string& name) {
    for (auto& path : pathsNamed(dump, name))
        if (dump["objects"][path].value("active", false)) return true;
    return false;
}

// Returns the first match that is a string; a matching entry of another type is passed over and
// the search goes on.
std::optional<std::string> textNamed(const Json& dump, const std::string& name) {
    if (!dump.contains("texts") || !dump["texts"].is_object()) return std::nullopt;
    for (auto& [path, text] : dump["texts"].items())
        if (endsWithName(path, name) && text.is_string()) return text.get<std::string>();
    return std::nullopt;
}

std::vector<Json> buttonsBound(const Json& dump, const std::string& binding) {
    std::vector<Json> out;
    if (!dump.contains("buttons") || !dump["buttons"].is_array()) return out;
    for (auto& b : dump["buttons"]) {
        // The opening parenthesis belongs to the prefix, so a longer method name that merely
        // begins with the binding is not taken for it.
        const std::string bound = b.value("binding", "");
        // A button with an argument carries it in parentheses: "LevelHandler.ChangeLevel(3)".
        if (bound == binding || bound.rfind(binding + "(", 0) == 0) out.push_back(b);
    }
    return out;
}

std::optional<StoredProgress> storedProgress(const Json& prefs) {
    if (!prefs.is_object() || !prefs.contains("GameData") || !prefs["GameData"].is_string()) return std::nullopt;
    try {
        // GameData is a string that itself contains JSON, hence this second parse.
        Json record = Json::parse(prefs["GameData"].get<std::string>());
        StoredProgress p;
        // A missing entry reads as 0, whereas an unreadable record gives nullopt, so callers can
        // tell no progress from no usable record.
        p.completedNormal = record.value("LevelCompletedM0", 0);
        p.completedHard = record.value("LevelCompletedM1", 0);
        p.coins = record.value("Coins", 0);
        return p;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string describeState(const Json& dump) {
    std::ostringstream s;
    s << "scene " << dump.value("scene", "?");
    if (dump.contains("gameTime") && dump["gameTime"].is_number()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " at %.1f s", dump["gameTime"].get<double>());
        s << buf;
    }
    if (dump.contains("objects") && dump["objects"].is_object()) {
        for (auto& [path, obj] : dump["objects"].items())
            if (obj.value("tag", "") == "Player" && obj.value("active", false)) {
                s << "; player " << path << " at " << formatPosition(obj["position"]);
                break;
            }
        std::vector<std::string> panels;
        for (auto& [path, obj] : dump["objects"].items()) {
            const std::string name = lastSegment(path);
            // The name must be longer than "Panel" itself: "MenuPanel" is listed, a bare "Panel"
            // is not.
            if (obj.value("active", false) && name.size() > 5 && name.compare(name.size() - 5, 5, "Panel") == 0)
                panels.push_back(name);
        }
        s << "; panels open:";
        for (auto& p : panels) s << " " << p;
        if (panels.empty()) s << " none";
    }
    if (auto time = textNamed(dump, "TimeText")) s << "; time left " << *time;
    s << "; buttons:";
    // Rises only for buttons that are both visible and interactable, because the tests before it
    // stop early. The list ends after 12, yet a count of 0 still means that none could be pressed.
    int shown = 0;
    if (dump.contains("buttons") && dump["buttons"].is_array())
        for (auto& b : dump["buttons"])
            if (b.value("visible", false) && b.value("interactable", false) && shown++ < 12)
                s << " " << b.value("binding", "?");
    if (shown == 0) s << " none";
    if (dump.contains("log") && dump["log"].is_array() && !dump["log"].empty()) {
        s << "; last log:";
        const size_t n = dump["log"].size();
        // Starts at the third entry from the end: with 5 entries it prints indices 2 to 4, and
        // with 3 or fewer it prints them all. The test also keeps the unsigned subtraction from
        // wrapping.
        for (size_t i = n > 3 ? n - 3 : 0; i < n; ++i) {
            std::string line = dump["log"][i].is_string() ? dump["log"][i].get<std::string>() : "?";
            // 117 characters plus the three dots bring a shortened line to exactly 120.
            if (line.size() > 120) line = line.substr(0, 117) + "...";
            s << " \"" << line << "\"";
        }
    }
    return s.str();
}

}  // namespace playthrough
