#include "game/core/game_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

GameSettings& GameSettings::current() {
    static GameSettings settings;
    return settings;
}

bool GameSettings::applyFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) return true;  // no settings file: the defaults stand
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + " is not a JSON object; using the default settings";
        return false;
    }
    // Check every member before applying any, so a bad file leaves the settings whole.
    GameSettings next = *this;
    for (auto [name, field] :
         {std::pair{"rateUsUrl", &next.rateUsUrl}, std::pair{"privacyPolicyUrl", &next.privacyPolicyUrl}}) {
        auto it = doc.find(name);
        if (it == doc.end()) continue;
        if (!it->is_string()) {
            error = path + ": member " + name + " is not a string; using the default settings";
            return false;
        }
        *field = it->get<std::string>();
    }
    *this = next;
    return true;
}
