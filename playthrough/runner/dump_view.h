#pragma once
// Reading a state dump the way the playthrough needs it: objects, texts and buttons by name,
// the stored progress record, and a short account of where a run stood.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace playthrough {

using Json = nlohmann::json;

// Reads a JSON file; std::nullopt when it is missing or damaged (`error` says which).
std::optional<Json> readJsonFile(const std::string& path, std::string& error);

// Members of the objects map whose path is `name` or ends with "/name".
std::vector<std::string> pathsNamed(const Json& dump, const std::string& name);
// Whether some object named `name` is active in the hierarchy.
bool anyActive(const Json& dump, const std::string& name);
// The text of the one active text widget named `name`; std::nullopt if there is none.
std::optional<std::string> textNamed(const Json& dump, const std::string& name);
// The buttons bound to `binding`.
std::vector<Json> buttonsBound(const Json& dump, const std::string& binding);

struct StoredProgress {
    int completedNormal = 0;
    int completedHard = 0;
    int coins = 0;
};
// The "GameData" record of a preference store (the dump's "prefs" or a prefs.json file).
std::optional<StoredProgress> storedProgress(const Json& prefs);

// One line: the scene, the game time, the player, the open panels, the buttons one could press
// and the last log lines.
std::string describeState(const Json& dump);

}  // namespace playthrough
