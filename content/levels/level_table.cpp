#include "content/levels/level_table.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/timeline.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/log.h"
#include "engine/platform/regular_file.h"

namespace level {
namespace {

using nlohmann::json;

constexpr size_t kMaxTableBytes = 1 << 20;

// A fault in one entry: the reading stops and the message names where.
struct Fault {
    std::string what;
};

const std::set<std::string> kKnownFields{"Name",           "Win",      "ObjectiveText", "LevelTime",   "PlayerPos",
                                         "ThingsToActive", "Sausages", "LevelHandler",  "StartCutCam", "EndCutCam"};

class EntryReader {
public:
    EntryReader(const json& entry, const ObjectResolver& resolve) : entry_(entry), resolve_(resolve) {}

    std::string text(const char* field) const {
        const json* v = member(field);
        if (!v) throw Fault{std::string("\"") + field + "\" is missing"};
        if (!v->is_string() || v->get<std::string>().empty())
            throw Fault{std::string("\"") + field + "\" must be a text that is not empty"};
        return v->get<std::string>();
    }

    float seconds(const char* field) const {
        const json* v = member(field);
        if (!v) throw Fault{std::string("\"") + field + "\" is missing"};
        if (!v->is_number() || v->get<double>() <= 0.0 || v->get<double>() > 3600.0)
            throw Fault{std::string("\"") + field + "\" must be a number of seconds above 0 and at most 3600"};
        return v->get<float>();
    }

    eng::Ref<eng::GameObject> object(const char* field) const {
        const std::string path = text(field);
        return find(field, path);
    }

    eng::Ref<eng::GameObject> optionalObject(const char* field, bool needsTimeline) const {
        const json* v = member(field);
        if (!v || v->is_null()) return {};
        eng::Ref<eng::GameObject> go = object(field);
        if (needsTimeline && !go->getComponent<eng::Timeline>())
            throw Fault{std::string("\"") + field + "\" names \"" + v->get<std::string>() +
                        "\", which carries no cutscene timeline"};
        return go;
    }

    std::vector<eng::Ref<eng::GameObject>> objects(const char* field, bool required) const {
        const json* v = member(field);
        if (!v || (!required && v->is_null())) {
            if (required) throw Fault{std::string("\"") + field + "\" is missing (an empty list is fine)"};
            return {};
        }
        if (!v->is_array()) throw Fault{std::string("\"") + field + "\" must be a list of object paths"};
        std::vector<eng::Ref<eng::GameObject>> out;
        for (const json& item : *v) {
            if (!item.is_string()) throw Fault{std::string("\"") + field + "\" holds something that is not a path"};
            out.push_back(find(field, item.get<std::string>()));
        }
        return out;
    }

    bool has(const char* field) const {
        const json* v = member(field);
        return v && !v->is_null();
    }

private:
    const json* member(const char* field) const {
        auto it = entry_.find(field);
        return it == entry_.end() ? nullptr : &*it;
    }
    eng::Ref<eng::GameObject> find(const char* field, const std::string& path) const {
        eng::GameObject* go = resolve_(path);
        if (!go) throw Fault{std::string("\"") + field + "\" names no object \"" + path + "\""};
        return go;
    }

    const json& entry_;
    const ObjectResolver& resolve_;
};

WinCondition parseWin(const std::string& name) {
    for (WinCondition w :
         {WinCondition::Rescue, WinCondition::Kill, WinCondition::Goal, WinCondition::Van, WinCondition::Use})
        if (name == winName(w)) return w;
    throw Fault{"\"Win\" must be one of rescue, kill, goal, van, use (not \"" + name + "\")"};
}

LevelEntry readEntry(const json& entry, const ObjectResolver& resolve) {
    if (!entry.is_object()) throw Fault{"is not an object"};
    for (const auto& [key, value] : entry.items())
        if (!kKnownFields.count(key)) throw Fault{"has a field \"" + key + "\" that levels do not have"};
    EntryReader r(entry, resolve);
    LevelEntry out;
    out.name = r.text("Name");
    out.win = parseWin(r.text("Win"));
    Levels& l = out.level;
    l.ObjectiveText = r.text("ObjectiveText");
    l.LevelTime = r.seconds("LevelTime");
    l.PlayerPos = r.object("PlayerPos");
    l.LevelHandler = r.object("LevelHandler");
    if (r.has("ThingsToActive")) l.ThingsToActive = r.objects("ThingsToActive", false);
    l.Sausages = r.objects("Sausages", true);
    l.StartCutCam = r.optionalObject("StartCutCam", true);
    l.EndCutCam = r.optionalObject("EndCutCam", true);
    l.Win = out.win;
    // Playable (the clock or the van still ends it), so only said, not refused.
    if (out.win == WinCondition::Kill && l.Sausages.empty())
        eng::log("levels.json: " + out.name + " is won by killing its enemies but lists none");
    return out;
}

}  // namespace

const char* winName(WinCondition w) {
    switch (w) {
        case WinCondition::Rescue:
            return "rescue";
        case WinCondition::Kill:
            return "kill";
        case WinCondition::Goal:
            return "goal";
        case WinCondition::Van:
            return "van";
        case WinCondition::Use:
            return "use";
    }
    return "";
}

std::optional<std::vector<LevelEntry>> readLevelTable(const std::string& jsonText, const ObjectResolver& resolve,
                                                      std::string& error) {
    const json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) {
        error = "levels.json: not valid JSON";
        return std::nullopt;
    }
    const json* list = doc.is_object() && doc.contains("levels") ? &doc["levels"] : nullptr;
    if (!list || !list->is_array()) {
        error = "levels.json: a \"levels\" list is missing";
        return std::nullopt;
    }
    if (list->size() != static_cast<size_t>(kLevelCount)) {
        error = "levels.json: " + std::to_string(list->size()) + " levels, the game has " + std::to_string(kLevelCount);
        return std::nullopt;
    }
    std::vector<LevelEntry> out;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        try {
            out.push_back(readEntry(entry, resolve));
        } catch (const Fault& f) {
            std::string name;
            if (entry.is_object() && entry.contains("Name") && entry["Name"].is_string())
                name = " (" + entry["Name"].get<std::string>() + ")";
            error = "levels.json: level " + std::to_string(i + 1) + name + " " +
                    (f.what.rfind("\"", 0) == 0 ? "field " : "") + f.what;
            return std::nullopt;
        }
    }
    return out;
}

const std::string& builtInLevelTable() {
    static const std::string text =
#include "levels_json.inc"
        ;
    return text;
}

std::string levelTableText(std::string& source) {
    if (const eng::DataPaths* paths = eng::DataPaths::current()) {
        const std::string file = paths->directory() + "/levels.json";
        eng::FileReadResult read = eng::readRegularFile(file, kMaxTableBytes);
        if (read.status == eng::FileReadStatus::Read) {
            source = file;
            return std::move(read.text);
        }
        // Only a table someone wrote is worth stopping a level for; what else stands there (a
        // FIFO, a device, a file too large to be one) is passed over, as the other optional files are.
        if (read.status != eng::FileReadStatus::Missing)
            eng::log("levels.json: " + file + " " + read.error + "; the built-in table is played");
    }
    source = "the built-in table";
    return builtInLevelTable();
}

}  // namespace level
