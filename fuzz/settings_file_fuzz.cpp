// settings.json: a file is applied whole or not at all, and settings applied from a file written
// out of them stay as they are.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.h"
#include "game/core/game_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GameSettings before;
    before.rateUsUrl = "rate-before";
    before.privacyPolicyUrl = "privacy-before";
    GameSettings s = before;
    std::string error;
    const bool ok = s.applyText(text, "settings.json", error);
    fuzz::check(ok == error.empty(), "a refusal says why, an acceptance says nothing");
    if (!ok) {
        fuzz::check(s.rateUsUrl == before.rateUsUrl && s.privacyPolicyUrl == before.privacyPolicyUrl,
                    "a refused file changes nothing");
        return 0;
    }
    const std::string written =
        nlohmann::json{{"rateUsUrl", s.rateUsUrl}, {"privacyPolicyUrl", s.privacyPolicyUrl}}.dump();
    GameSettings again;
    fuzz::check(again.applyText(written, "written", error), "written settings apply", error);
    fuzz::check(again.rateUsUrl == s.rateUsUrl && again.privacyPolicyUrl == s.privacyPolicyUrl,
                "written settings apply unchanged");
    return 0;
}
