#pragma once
// Reading a state dump the game wrote (see the README's "state dump"): whether an object is
// active, what a text shows, what the log and the sound said. A path the dump does not list reads
// as absent, never as a fault of the reading.
#include <nlohmann/json.hpp>
#include <string>

namespace e2e {

// What the dump holds under `group` for `path`, or null when it does not list it (a hidden text, an
// object that is gone); a const json's operator[] must not be asked for a missing key.
inline nlohmann::json entry(const nlohmann::json& dump, const char* group, const std::string& path) {
    if (!dump.is_object() || !dump.contains(group) || !dump[group].contains(path)) return nullptr;
    return dump[group][path];
}

inline bool active(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json o = entry(dump, "objects", path);
    return o.is_object() && o.value("active", false);
}

// The shown text at `path`; "<none>" where no text is shown there.
inline std::string text(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json t = entry(dump, "texts", path);
    return t.is_string() ? t.get<std::string>() : "<none>";
}

// Log lines that are exactly `line`.
inline int logCount(const nlohmann::json& dump, const std::string& line) {
    int n = 0;
    if (dump.contains("log"))
        for (const auto& l : dump["log"]) n += l.get<std::string>() == line;
    return n;
}
inline bool logHas(const nlohmann::json& dump, const std::string& line) { return logCount(dump, line) > 0; }

// Log lines that contain `fragment`.
inline int logMentions(const nlohmann::json& dump, const std::string& fragment) {
    int n = 0;
    if (dump.contains("log"))
        for (const auto& l : dump["log"]) n += l.get<std::string>().find(fragment) != std::string::npos;
    return n;
}

// Effects played so far by the clip's catalogue name.
inline int effectCount(const nlohmann::json& dump, const std::string& clip) {
    int n = 0;
    if (dump.contains("sound") && dump["sound"].contains("effects"))
        for (const auto& e : dump["sound"]["effects"]) n += e.get<std::string>() == clip;
    return n;
}

}  // namespace e2e
