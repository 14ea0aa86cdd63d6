#include "game/core/game_settings.h"

#include <nlohmann/json.hpp>

#include "engine/platform/regular_file.h"

namespace {
// Two addresses need a few hundred bytes; anything near this is not a settings file.
constexpr size_t kMaxSettingsBytes = 64 * 1024;
}  // namespace

GameSettings& GameSettings::current() {
    static GameSettings settings;
    return settings;
}

bool GameSettings::applyFile(const std::string& path, std::string& error) {
    eng::FileReadResult file = eng::readRegularFile(path, kMaxSettingsBytes);
    if (file.status == eng::FileReadStatus::Missing) return true;  // no settings file: the defaults stand
    if (file.status != eng::FileReadStatus::Read) {
        error = path + " " + file.error + "; using the default settings";
        return false;
    }
    return applyText(file.text, path, error);
}

bool GameSettings::applyText(const std::string& text, const std::string& origin, std::string& error) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = origin + " is not a JSON object; using the default settings";
        return false;
    }
    // Check every member before applying any, so a bad file leaves the settings whole.
    GameSettings next = *this;
    for (auto [name, field] :
         {std::pair{"rateUsUrl", &next.rateUsUrl}, std::pair{"privacyPolicyUrl", &next.privacyPolicyUrl}}) {
        auto it = doc.find(name);
        if (it == doc.end()) continue;
        if (!it->is_string()) {
            error = origin + ": member " + name + " is not a string; using the default settings";
            return false;
        }
        *field = it->get<std::string>();
    }
    *this = next;
    return true;
}
