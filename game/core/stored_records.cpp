/*
 * Converts the two records to one-line JSON and back, and pulls the level counters into range.
 * Reading takes two steps: parseObject() judges the text as a whole, then the typed readers copy
 * one named member each, chained so that the first bad one ends the work. Writing uses the ordered
 * JSON type because the plain one would sort members by name; reading looks members up by name, so
 * their order in the text is irrelevant. Parsing accepts any 32-bit counter, so a caller that
 * needs valid level indices has to run clampLevelCounters() after a successful load.
 */
#include "game/core/stored_records.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

// Parses the text; NotFound for nothing stored, Damaged with a reason otherwise.
StoredTextResult parseObject(const std::string& text, json& doc) {
    // Blank text is caught before parsing, because the parser rejects empty input and it would
    // then be reported as Damaged.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {StoredTextOutcome::NotFound, {}};
    // With exceptions off, a syntax error yields a discarded value instead of a throw, so that
    // state is tested before the value's type.
    doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return {StoredTextOutcome::Damaged, "not valid JSON"};
    if (doc.is_null()) return {StoredTextOutcome::NotFound, {}};
    if (!doc.is_object())
        return {StoredTextOutcome::Damaged, std::string("expected an object, found ") + doc.type_name()};
    return {StoredTextOutcome::Loaded, {}};
}

// Each reader leaves `field` alone when the member is missing and returns false on a wrong type.
bool readInt(const json& doc, const char* name, int32_t& field, std::string& fault) {
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    // Stays false for strings, booleans and null, which match neither number branch and so end in
    // the fault below.
    bool ok = false;
    if (it->is_number_integer()) {
        if (it->is_number_unsigned()) {
            // Compared as unsigned: 18446744073709551615 read as int64_t would become -1 and slip
            // through a signed range test.
            ok = it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
        } else {
            int64_t v = it->get<int64_t>();
            ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
        }
        if (ok) field = static_cast<int32_t>(it->get<int64_t>());
    } else if (it->is_number_float()) {
        double v = it->get<double>();
        // A whole number written as a float is accepted: 3.0 gives 3 and 1e3 gives 1000, while 3.5
        // is refused. The range is tested before the cast because converting an out-of-range
        // double to int32_t is undefined.
        ok = std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<int32_t>::min() &&
             v <= std::numeric_limits<int32_t>::max();
        if (ok) field = static_cast<int32_t>(v);
    }
    if (!ok) fault = std::string("member ") + name + " is not a 32-bit integer";
    return ok;
}

bool readBool(const json& doc, const char* name, bool& field, std::string& fault) {
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (!it->is_boolean()) {
        fault = std::string("member ") + name + " is not a boolean";
        return false;
    }
    field = it->get<bool>();
    return true;
}

// Null and missing differ here: null clears the field, a missing member leaves it as it was.
bool readOptionalString(const json& doc, const char* name, std::optional<std::string>& field, std::string& fault) {
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (it->is_null()) {
        field.reset();
        return true;
    }
    if (!it->is_string()) {
        fault = std::string("member ") + name + " is not a string";
        return false;
    }
    field = it->get<std::string>();
    return true;
}

}  // namespace

std::string toStoredText(const GameData& r) {
    ordered_json j;
    j["LevelCompletedM0"] = r.LevelCompletedM0;
    j["LevelCompletedM1"] = r.LevelCompletedM1;
    j["Coins"] = r.Coins;
    j["TotalScores"] = r.TotalScores;
    // An absent name is written as null, which readOptionalString() turns back into an empty
    // optional; an empty name stays "" and so remains distinct. Both branches are wrapped so that
    // the conditional has a single type.
    j["PlayerName"] = r.PlayerName ? ordered_json(*r.PlayerName) : ordered_json(nullptr);
    j["SetPlayerName"] = r.SetPlayerName;
    j["FirstTime"] = r.FirstTime;
    // Without an indent argument the output is a single line. PlayerName has to be valid UTF-8,
    // since dump() throws on other bytes by default.
    return j.dump();
}

std::string toStoredText(const GA& r) {
    ordered_json j;
    j["FirstLoading"] = r.FirstLoading;
    j["MainMenu"] = r.MainMenu;
    j["LevelSelection"] = r.LevelSelection;
    j["CharacterSelection"] = r.CharacterSelection;
    j["GarageSelection"] = r.GarageSelection;
    j["ModeSelection"] = r.ModeSelection;
    return j.dump();
}

StoredTextResult parseStoredText(const std::string& text, GameData& out) {
    json doc;
    StoredTextResult result = parseObject(text, doc);
    if (result.outcome != StoredTextOutcome::Loaded) return result;
    std::string fault;
    // The chain stops at the first failure, so `fault` names that member. Members before it are
    // already copied: if Coins is a string, both level counters in `out` have been overwritten by
    // then.
    bool ok = readInt(doc, "LevelCompletedM0", out.LevelCompletedM0, fault) &&
              readInt(doc, "LevelCompletedM1", out.LevelCompletedM1, fault) &&
              readInt(doc, "Coins", out.Coins, fault) && readInt(doc, "TotalScores", out.TotalScores, fault) &&
              readOptionalString(doc, "PlayerName", out.PlayerName, fault) &&
              readBool(doc, "SetPlayerName", out.SetPlayerName, fault) &&
              readBool(doc, "FirstTime", out.FirstTime, fault);
    if (!ok) return {StoredTextOutcome::Damaged, fault};
    return result;
}

StoredTextResult parseStoredText(const std::string& text, GA& out) {
    json doc;
    StoredTextResult result = parseObject(text, doc);
    if (result.outcome != StoredTextOutcome::Loaded) return result;
    std::string fault;
    // Members of the text that are not named here are ignored, so extra ones do not make it
    // Damaged.
    bool ok = readBool(doc, "FirstLoading", out.FirstLoading, fault) &&
              readBool(doc, "MainMenu", out.MainMenu, fault) &&
              readBool(doc, "LevelSelection", out.LevelSelection, fault) &&
              readBool(doc, "CharacterSelection", out.CharacterSelection, fault) &&
              readBool(doc, "GarageSelection", out.GarageSelection, fault) &&
              readBool(doc, "ModeSelection", out.ModeSelection, fault);
    if (!ok) return {StoredTextOutcome::Damaged, fault};
    return result;
}

std::vector<std::string> clampLevelCounters(GameData& record) {
    constexpr int32_t kLowest = 0, kHighest = 14;
    std::vector<std::string> notes;
    // Each name is paired with a pointer into the record, so the loop changes the record itself.
    for (auto [name, field] : {std::pair{"LevelCompletedM0", &record.LevelCompletedM0},
                               std::pair{"LevelCompletedM1", &record.LevelCompletedM1}}) {
        if (*field >= kLowest && *field <= kHighest) continue;
        const int32_t clamped = *field < kLowest ? kLowest : kHighest;
        // The note is built before the field is overwritten, because it quotes the old value: 20
        // gives "was 20" and "now 14", and -3 gives "now 0".
        notes.push_back(std::string(name) + " was " + std::to_string(*field) + ", outside " + std::to_string(kLowest) +
                        ".." + std::to_string(kHighest) + "; now " + std::to_string(clamped));
        *field = clamped;
    }
    return notes;
}
