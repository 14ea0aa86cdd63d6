/*
 * Turns the text of levels.json into a level table, checks it against the scene and chooses
 * between a designer's file and the table built into the program. Parsing yields plain values and
 * object paths; checkPlaces then tests the positions, checkReferences tests the paths while the
 * table's own objects may still be unbuilt, and resolveLevels swaps paths for object pointers once
 * everything stands. Inside the parser a fault is thrown, gathers its context on the way up and
 * leaves as an error text. The first fault found ends the reading.
 */
#include "content/levels/level_table.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "content/data_file.h"
#include "content/data_json.h"
#include "content/levels/level_places.h"
#include "engine/anim/timeline.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"

namespace level {
namespace {

using nlohmann::json;

// A spawn point needs floor under the player's feet; a goal needs some within its ring.
constexpr float kPlayerRadius = 0.35f, kSpawnReach = 0.5f;
constexpr float kMaxGoalRadius = 20.0f;
constexpr double kMaxCutsceneSeconds = 60.0;

// A fault in one entry: the reading stops and the message names where.
struct Fault {
    // Holds the message without its surroundings. readList puts the entry in front and
    // parseLevelTable the file name, giving for example: levels.json: level 3 (Shed) field
    // "Spawn.yaw" is missing.
    std::string what;
};

const std::set<std::string> kTableFields{"about", "goals", "cutscenes", "levels"};
// A key outside these sets is refused, which catches a misspelt optional field that would
// otherwise quietly take its default. A new field has to be added here as well as in the function
// that reads it.
const std::set<std::string> kLevelFields{"Name",        "Win",       "ObjectiveText",  "LevelTime",     "Spawn",
                                         "PlayerPos",   "Guide",     "ThingsToActive", "Sausages",      "LevelHandler",
                                         "StartCutCam", "EndCutCam", "StudyLocked",    "VanDoorLocked", "YardEffects",
                                         "SecondVan",   "Gun"};
const std::set<std::string> kSpawnFields{"position", "yaw"};
const std::set<std::string> kGoalFields{"name", "position", "radius"};
const std::set<std::string> kCutsceneFields{"name", "seconds", "poses", "standIns"};
const std::set<std::string> kPoseFields{"position", "rotation"};
const std::set<std::string> kGunFields{"weapon", "button", "drawn"};

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Reads the fields of one JSON object; every fault names the field ("field \"Spawn\" ...", or
// for a field inside another, "field \"Spawn.yaw\" ...").
class Fields {
public:
    // `path` is where the object sits in its entry ("Spawn", "poses[2]"), empty for the entry.
    Fields(const json& object, const std::set<std::string>& known, const char* kind, std::string path = "")
        : object_(object), path_(std::move(path)) {
        // For the entry itself the path is empty and the message starts at the fault, since
        // readList names the entry later. For an inner object the text begins with the path, as
        // in: field "Spawn" must be an object.
        const std::string self = path_.empty() ? "" : "field " + inQuotes(path_) + " ";
        if (!object.is_object()) throw Fault{path_.empty() ? "is not an object" : self + "must be an object"};
        for (const auto& [key, value] : object.items())
            if (!known.count(key))
                throw Fault{self + "has a field " + inQuotes(key) + " that " + kind + " do not have"};
    }

    // A null counts as absent here, so an optional field may be switched off by writing null.
    // required() accepts the null and leaves it to the type check of its caller to refuse it.
    bool has(const char* field) const {
        const json* v = member(field);
        return v && !v->is_null();
    }
    const json* member(const char* field) const {
        auto it = object_.find(field);
        return it == object_.end() ? nullptr : &*it;
    }
    Fault fault(const char* field, const std::string& what) const { return Fault{name(field) + " " + what}; }
    std::string name(const char* field) const { return "field " + inQuotes(path(field)); }
    // Joins the outer path and the field with a point: "Spawn" and "yaw" give "Spawn.yaw", while a
    // field of the entry itself stays as it is.
    std::string path(const char* field) const { return path_.empty() ? std::string(field) : path_ + "." + field; }

    const json& required(const char* field, const char* note = "") const {
        const json* v = member(field);
        if (!v) throw fault(field, std::string("is missing") + note);
        return *v;
    }
    std::string text(const char* field) const {
        const json& v = required(field);
        if (!v.is_string() || v.get<std::string>().empty()) throw fault(field, "must be a text that is not empty");
        return v.get<std::string>();
    }
    std::string optionalText(const char* field) const { return has(field) ? text(field) : std::string(); }
    // The lower limit is excluded and the upper one included. With LevelTime's limits of 0 and
    // 3600, a time of 0 is refused and 3600 is accepted.
    double number(const char* field, double above, double atMost, const char* unit) const {
        const json& v = required(field);
        if (!v.is_number() || !(v.get<double>() > above) || !(v.get<double>() <= atMost))
            throw fault(field, std::string("must be a number of ") + unit + " above " + shortNumber(above) +
                                   " and at most " + shortNumber(atMost));
        return v.get<double>();
    }
    double angle(const char* field) const {
        const json& v = required(field);
        if (!v.is_number() || v.get<double>() < -360.0 || v.get<double>() > 360.0)
            throw fault(field, "must be an angle in degrees from -360 to 360");
        return v.get<double>();
    }
    // Missing and null both give `otherwise`, but a wrong type is a fault: 0 or "true" does not
    // pass for a boolean.
    bool flag(const char* field, bool otherwise) const {
        const json* v = member(field);
        if (!v || v->is_null()) return otherwise;
        if (!v->is_boolean()) throw fault(field, "must be true or false");
        return v->get<bool>();
    }
    // [x, z] on the floor, or [x, y, z] with `withHeight`; `unit` says what the numbers are.
    glm::vec3 point(const char* field, bool withHeight, const char* unit = "metres") const {
        const json& v = required(field);
        const size_t n = withHeight ? 3 : 2;
        bool ok = v.is_array() && v.size() == n;
        // The loop ends at the first element that is not a number or is a million or more in size.
        // The length was tested before, so v[i] stays inside the array.
        for (size_t i = 0; ok && i < n; ++i) ok = v[i].is_number() && std::abs(v[i].get<double>()) < 1e6;
        if (!ok) throw fault(field, std::string(withHeight ? "must be [x, y, z] in " : "must be [x, z] in ") + unit);
        // Without height the second number is z and y becomes 0, so [3, -7] gives (3, 0, -7). The
        // numbers are tested as doubles above and narrowed to float here.
        return withHeight ? glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>())
                          : glm::vec3(v[0].get<float>(), 0.0f, v[1].get<float>());
    }
    // An empty list passes, but an empty text inside one does not. `note` is added to the message
    // for a missing field, which lets Sausages tell the designer that an empty list will do.
    std::vector<std::string> paths(const char* field, const char* note) const {
        const json& v = required(field, note);
        if (!v.is_array()) throw fault(field, "must be a list of object paths");
        std::vector<std::string> out;
        for (const json& item : v) {
            if (!item.is_string() || item.get<std::string>().empty())
                throw fault(field, "holds something that is not a path");
            out.push_back(item.get<std::string>());
        }
        return out;
    }

private:
    static std::string shortNumber(double v) {
        // to_string writes six decimals, so 3600 arrives as "3600.000000". Trimming stops at the
        // point, which keeps the two zeros of 3600 itself, and the point goes last.
        std::string s = std::to_string(v);
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }

    // A reference, not a copy: the JSON document has to outlive this reader and the pointers that
    // member() gives out.
    const json& object_;
    std::string path_;
};

// Compares the text with winName() so that reading and writing share one spelling. A new condition
// must join this list and the message below it, or the table cannot use it.
WinCondition parseWin(const Fields& f) {
    const std::string name = f.text("Win");
    for (WinCondition w :
         {WinCondition::Rescue, WinCondition::Kill, WinCondition::Goal, WinCondition::Van, WinCondition::Use})
        if (name == winName(w)) return w;
    throw f.fault("Win", "must be one of rescue, kill, goal, van, use (not " + inQuotes(name) + ")");
}

// The caller must have made sure with has() that "Spawn" is there, because the pointer from
// member() is used without a test. Passing on entry.path() is what makes faults inside read
// "Spawn.yaw".
Spawn parseSpawn(const Fields& entry) {
    const Fields f(*entry.member("Spawn"), kSpawnFields, "spawn points", entry.path("Spawn"));
    return {f.point("position", false), static_cast<float>(f.angle("yaw"))};
}

LevelGun parseGun(const Fields& entry) {
    LevelGun gun;
    if (!entry.has("Gun")) return gun;
    const Fields f(*entry.member("Gun"), kGunFields, "guns", entry.path("Gun"));
    const std::string weapon = f.text("weapon");
    if (weapon != "rifle" && weapon != "rocket")
        throw f.fault("weapon", "must be rifle or rocket (not " + inQuotes(weapon) + ")");
    gun.weapon = weapon == "rocket" ? Weapon::Rocket : Weapon::Rifle;
    gun.button = f.flag("button", false);
    gun.drawn = f.flag("drawn", false);
    // Both flags default to false, so a gun that gives "drawn" as true has to give "button" as
    // true too.
    if (gun.drawn && !gun.button)
        throw f.fault("drawn", "needs \"button\": a drawn gun must be one the player can holster");
    return gun;
}

// Fills in values and paths but leaves the object pointers for resolveLevels. `index` is the
// entry's place in the list and decides the path of its spawn object.
LevelEntry parseEntry(const json& entry, int index) {
    const Fields f(entry, kLevelFields, "levels");
    LevelEntry out;
    out.name = f.text("Name");
    out.win = parseWin(f);
    Levels& l = out.level;
    l.ObjectiveText = f.text("ObjectiveText");
    l.LevelTime = static_cast<float>(f.number("LevelTime", 0.0, 3600.0, "seconds"));
    l.Win = out.win;
    LevelPaths& p = out.paths;
    if (f.has("Spawn") && f.has("PlayerPos"))
        throw Fault{"fields \"Spawn\" and \"PlayerPos\" both say where the player starts: keep one"};
    if (f.has("Spawn")) {
        out.spawn = parseSpawn(f);
        // The path names an object the level builder makes from this entry: index 0 gives
        // "Levels/Level01/PlayerPos". From here on both ways of giving the start are handled
        // through playerPos.
        p.playerPos = spawnPath(index);
    } else if (f.has("PlayerPos")) {
        p.playerPos = f.text("PlayerPos");
    } else {
        throw f.fault("Spawn", "is missing");
    }
    out.guide = f.flag("Guide", false);
    p.levelHandler = f.text("LevelHandler");
    // Left unset when the field is missing or null, and set to an empty list when the designer
    // writes []. The two stay apart all the way through resolveLevels.
    if (f.has("ThingsToActive")) p.thingsToActive = f.paths("ThingsToActive", "");
    p.sausages = f.paths("Sausages", " (an empty list is fine)");
    p.startCutCam = f.optionalText("StartCutCam");
    p.endCutCam = f.optionalText("EndCutCam");
    l.StudyLocked = f.flag("StudyLocked", false);
    l.VanDoorLocked = f.flag("VanDoorLocked", false);
    l.YardEffects = f.flag("YardEffects", true);
    l.SecondVan = f.flag("SecondVan", true);
    l.Gun = parseGun(f);
    // Playable (the clock or the van still ends it), so only said, not refused.
    if (out.win == WinCondition::Kill && p.sausages.empty())
        eng::log("levels.json: " + out.name + " is won by killing its enemies but lists none");
    return out;
}

// A plain name, as the last part of an object path.
std::string plainName(const Fields& f, const char* field) {
    const std::string name = f.text(field);
    if (name.find('/') != std::string::npos) throw f.fault(field, "must be a name without \"/\"");
    return name;
}

// The name becomes the last part of "Goals/<name>", which is why plainName refuses a slash. The
// position gets height 0.
GoalPlace parseGoal(const json& entry) {
    const Fields f(entry, kGoalFields, "goals");
    GoalPlace g;
    g.name = plainName(f, "name");
    g.position = f.point("position", false);
    g.radius = static_cast<float>(f.number("radius", 0.0, kMaxGoalRadius, "metres"));
    return g;
}

Cutscene parseCutscene(const json& entry) {
    const Fields f(entry, kCutsceneFields, "cutscenes");
    Cutscene c;
    c.name = plainName(f, "name");
    c.seconds = f.number("seconds", 0.0, kMaxCutsceneSeconds, "seconds");
    const json& poses = f.required("poses");
    if (!poses.is_array() || poses.size() < 2) throw f.fault("poses", "must list at least two camera poses");
    for (size_t i = 0; i < poses.size(); ++i) {
        // Poses count from one in messages, so a fault in the first is reported under "poses[1]",
        // although its index is 0.
        const Fields pose(poses[i], kPoseFields, "poses", f.path("poses") + "[" + std::to_string(i + 1) + "]");
        c.poses.push_back({pose.point("position", true), pose.point("rotation", true, "degrees")});
    }
    // Whether this names a level cannot be told yet, since the levels are read after the
    // cutscenes; parseTable tests it at its end.
    c.standIns = f.optionalText("standIns");
    return c;
}

// Reads each element of `list` with `read`; a fault names the element ("goal 2 (Shed) ...").
template <typename T, typename Read>
std::vector<T> readList(const json& list, const char* kind, const char* nameField, Read read) {
    std::vector<T> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        try {
            out.push_back(read(entry, static_cast<int>(i)));
        } catch (const Fault& f) {
            std::string name;
            // The name is taken from the raw JSON because the reading failed and left no finished
            // item. It is added when it is a text, so a goal without a name is just "goal 2".
            if (entry.is_object() && entry.contains(nameField) && entry[nameField].is_string())
                name = " (" + entry[nameField].get<std::string>() + ")";
            throw Fault{std::string(kind) + " " + std::to_string(i + 1) + name + " " + f.what};
        }
    }
    return out;
}

const json& section(const json& doc, const char* name, bool required) {
    // Static, because the function returns a reference and an array made inside the call would be
    // gone by the time the caller used it.
    static const json empty = json::array();
    if (!doc.contains(name)) {
        if (required) throw Fault{std::string("a ") + inQuotes(name) + " list is missing"};
        return empty;
    }
    // An optional list may be left out, but once present it has to be an array; even null is
    // refused here.
    if (!doc[name].is_array()) throw Fault{std::string("a ") + inQuotes(name) + " list is missing"};
    return doc[name];
}

template <typename T>
void uniqueNames(const std::vector<T>& items, const char* kind) {
    // Names become the ends of object paths, so two goals called Shed would both claim
    // "Goals/Shed". The later of the two is the one reported.
    std::set<std::string> seen;
    for (size_t i = 0; i < items.size(); ++i)
        if (!seen.insert(items[i].name).second)
            throw Fault{std::string(kind) + " " + std::to_string(i + 1) + " (" + items[i].name +
                        ") field \"name\" is used twice"};
}

LevelTable parseTable(const json& doc) {
    if (!doc.is_object()) throw Fault{"a \"levels\" list is missing"};
    for (const auto& [key, value] : doc.items())
        if (!kTableFields.count(key)) throw Fault{"has a field " + inQuotes(key) + " that the table does not have"};
    LevelTable t;
    const json& levels = section(doc, "levels", true);
    // Counted before the entries are read, so a table of the wrong length gets this message and
    // not one about a single entry. The later checks rely on the table having kLevelCount levels.
    if (levels.size() != static_cast<size_t>(kLevelCount))
        throw Fault{std::to_string(levels.size()) + " levels, the game has " + std::to_string(kLevelCount)};
    t.goals = readList<GoalPlace>(section(doc, "goals", false), "goal", "name",
                                  [](const json& e, int) { return parseGoal(e); });
    uniqueNames(t.goals, "goal");
    t.cutscenes = readList<Cutscene>(section(doc, "cutscenes", false), "cutscene", "name",
                                     [](const json& e, int) { return parseCutscene(e); });
    uniqueNames(t.cutscenes, "cutscene");
    t.levels = readList<LevelEntry>(levels, "level", "Name", parseEntry);
    for (size_t i = 0; i < t.cutscenes.size(); ++i) {
        const Cutscene& c = t.cutscenes[i];
        if (c.standIns.empty()) continue;
        bool known = false;
        for (const LevelEntry& e : t.levels) known = known || e.name == c.standIns;
        if (!known)
            throw Fault{"cutscene " + std::to_string(i + 1) + " (" + c.name + ") field \"standIns\" names no level " +
                        inQuotes(c.standIns)};
    }
    return t;
}

std::string levelWhere(const LevelTable& t, size_t i) {
    return "level " + std::to_string(i + 1) + " (" + t.levels[i].name + ")";
}

// Every object path an entry names, with its field and whether it must carry a cutscene timeline.
template <typename Visit>
void forEachPath(const LevelPaths& p, Visit visit) {
    // The order of visits decides which fault a level reports first. The player's start and the
    // handler are visited even when empty, while the two cutscene paths are skipped when no text
    // was given.
    visit("PlayerPos", p.playerPos, false);
    visit("LevelHandler", p.levelHandler, false);
    if (p.thingsToActive)
        for (const std::string& path : *p.thingsToActive) visit("ThingsToActive", path, false);
    for (const std::string& path : p.sausages) visit("Sausages", path, false);
    if (!p.startCutCam.empty()) visit("StartCutCam", p.startCutCam, true);
    if (!p.endCutCam.empty()) visit("EndCutCam", p.endCutCam, true);
}

}  // namespace

// Pads to two digits: index 0 gives "Level01" and index 9 gives "Level10". The level roots are
// looked up by these names, so a change here must reach everything that spells them out.
std::string levelName(int index) {
    const std::string number = std::to_string(index + 1);
    return "Level" + std::string(number.size() < 2 ? 1 : 0, '0') + number;
}

std::string spawnPath(int index) { return "Levels/" + levelName(index) + "/PlayerPos"; }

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

// On failure the result is empty and `error` holds one line for the designer. Success means that
// the table is sound in itself; its places and references have not been compared with a scene.
std::optional<LevelTable> parseLevelTable(const std::string& jsonText, std::string& error) {
    const std::optional<json> doc = content::parseDataJson(jsonText, "levels.json", error);
    if (!doc) return std::nullopt;
    try {
        return parseTable(*doc);
    } catch (const Fault& f) {
        error = "levels.json: " + f.what;
        return std::nullopt;
    }
}

bool checkPlaces(const LevelTable& table, const FloorCheck& floor, std::string& error) {
    for (size_t i = 0; i < table.levels.size(); ++i) {
        const auto& spawn = table.levels[i].spawn;
        // A level that starts at a PlayerPos object has no coordinates in the table, so there is
        // nothing to test here.
        if (!spawn) continue;
        const std::string why = floor.fault(spawn->position, kPlayerRadius, kSpawnReach);
        if (!why.empty()) {
            error = "levels.json: " + levelWhere(table, i) + " field \"Spawn\" position " + floorText(spawn->position) +
                    " " + why;
            return false;
        }
    }
    for (size_t i = 0; i < table.goals.size(); ++i) {
        const GoalPlace& g = table.goals[i];
        // A goal has no body, hence the width of 0, and its own radius is the reach: a ring of 3
        // metres needs walkable floor within 3 metres of its centre.
        const std::string why = floor.fault(g.position, 0.0f, g.radius);
        if (!why.empty()) {
            error = "levels.json: goal " + std::to_string(i + 1) + " (" + g.name + ") field \"position\" " +
                    floorText(g.position) + " " + why;
            return false;
        }
    }
    return true;
}

// Can run before the table's own objects exist, because their paths are worked out from the table.
// `resolve` is asked about paths outside the builder's three roots.
bool checkReferences(const LevelTable& table, const ObjectResolver& resolve, std::string& error) {
    // What the level builder makes from the table itself: the level roots with their spawn
    // points, the goals, the cutscenes (each with its timeline).
    std::set<std::string> built, timelines;
    for (int i = 0; i < kLevelCount; ++i) {
        built.insert("Levels/" + levelName(i));
        built.insert(spawnPath(i));
    }
    for (const GoalPlace& g : table.goals) built.insert("Goals/" + g.name);
    for (const Cutscene& c : table.cutscenes) timelines.insert("Cutscenes/" + c.name);
    for (size_t i = 0; i < table.levels.size(); ++i) {
        std::string fault;
        forEachPath(table.levels[i].paths, [&](const char* field, const std::string& path, bool needsTimeline) {
            // Once a fault is found the remaining visits do nothing, so the first one is kept. A
            // path to one of the table's cutscenes passes for every field, with or without the
            // need for a timeline.
            if (!fault.empty() || timelines.count(path)) return;
            const bool ours = built.count(path) > 0;
            // Under the roots the level builder makes only what this table makes stands.
            const bool ourRoot =
                path.rfind("Levels/", 0) == 0 || path.rfind("Goals/", 0) == 0 || path.rfind("Cutscenes/", 0) == 0;
            // Under the builder's own roots the scene is not asked, so "Goals/Shed" fails when the
            // table has no such goal, even if an object of that name is standing there now.
            eng::GameObject* go = ours || ourRoot ? nullptr : resolve(path);
            // A goal of this table given as StartCutCam gets past the first test because it is
            // ours, then fails the second, since `go` is null and no timeline can be shown.
            if (!go && !ours)
                fault = std::string("field \"") + field + "\" names no object \"" + path + "\"";
            else if (needsTimeline && (!go || !go->getComponent<eng::Timeline>()))
                fault =
                    std::string("field \"") + field + "\" names \"" + path + "\", which carries no cutscene timeline";
        });
        if (!fault.empty()) {
            error = "levels.json: " + levelWhere(table, i) + " " + fault;
            return false;
        }
    }
    return true;
}

// Needs the objects to be standing, the builder's own included, for here each path has to resolve.
// The table is changed in place, so after a failure it is left partly filled.
bool resolveLevels(LevelTable& table, const ObjectResolver& resolve, std::string& error) {
    for (size_t i = 0; i < table.levels.size(); ++i) {
        LevelEntry& e = table.levels[i];
        Levels& l = e.level;
        // Cleared first so that a second run on the same table does not add the objects twice.
        l.ThingsToActive.reset();
        l.Sausages.clear();
        std::string fault;
        forEachPath(e.paths, [&](const char* field, const std::string& path, bool) {
            eng::GameObject* go = resolve(path);
            if (!go) {
                // The first missing object is remembered while the visits go on; returning here
                // keeps null pointers out of the lists.
                if (fault.empty()) fault = std::string("field \"") + field + "\" names no object \"" + path + "\"";
                return;
            }
            const std::string f = field;
            if (f == "PlayerPos") l.PlayerPos = go;
            if (f == "LevelHandler") l.LevelHandler = go;
            if (f == "ThingsToActive") {
                if (!l.ThingsToActive) l.ThingsToActive.emplace();
                l.ThingsToActive->push_back(go);
            }
            if (f == "Sausages") l.Sausages.push_back(go);
            if (f == "StartCutCam") l.StartCutCam = go;
            if (f == "EndCutCam") l.EndCutCam = go;
        });
        // An empty list stays a list: it is not the same as none.
        if (e.paths.thingsToActive && !l.ThingsToActive) l.ThingsToActive.emplace();
        if (!fault.empty()) {
            error = "levels.json: " + levelWhere(table, i) + " " + fault;
            return false;
        }
    }
    return true;
}

// Parses, checks and resolves in one go, so the table's own objects must already stand. Positions
// are not tested, and the goals and cutscenes are dropped on return.
std::optional<std::vector<LevelEntry>> readLevelTable(const std::string& jsonText, const ObjectResolver& resolve,
                                                      std::string& error) {
    std::optional<LevelTable> table = parseLevelTable(jsonText, error);
    if (!table || !checkReferences(*table, resolve, error) || !resolveLevels(*table, resolve, error))
        return std::nullopt;
    return std::move(table->levels);
}

const std::string& builtInLevelTable() {
    static const std::string text =
#include "levels_json.inc"
        ;
    return text;
}

// Parsed on the first call and kept for the rest of the run. Should the built-in text have a
// fault, it is logged and an empty table is returned, so a caller has to test `levels` before
// taking an element, as buildPlayer does.
const LevelTable& shippedLevelTable() {
    static const LevelTable table = [] {
        std::string error;
        std::optional<LevelTable> t = parseLevelTable(builtInLevelTable(), error);
        if (!t) eng::log(error);
        return t ? std::move(*t) : LevelTable{};
    }();
    return table;
}

// `source` tells the caller where the text came from. The label given here is the same text
// chooseLevelTable compares it with, so the two must change together.
std::string levelTableText(std::string& source) {
    return content::dataFileText("levels.json", builtInLevelTable(), "the built-in table", source);
}

// Call it once the house stands, since the floor check is taken from the scene at the start. The
// table comes back checked but not resolved: its object pointers still need resolveLevels after
// the level objects are built.
std::optional<LevelTable> chooseLevelTable(eng::Scene& s, std::string& source, std::string& error) {
    const FloorCheck floor = FloorCheck::of(s);
    const ObjectResolver resolve = [&s](const std::string& path) { return s.findPath(path); };
    const std::string text = levelTableText(source);
    if (source != "the built-in table") {
        std::optional<LevelTable> table = parseLevelTable(text, error);
        // Each test runs only if the one before it passed, so `error` speaks of the first fault.
        // It can keep that text when the built-in table is returned afterwards; judge success by
        // the result.
        if (table && checkPlaces(*table, floor, error) && checkReferences(*table, resolve, error)) return table;
        // A designer's file with a fault never stops the game: the line says what to mend.
        eng::log(error + " (in " + source + "); the built-in table is played");
        source = "the built-in table";
    }
    std::optional<LevelTable> table = parseLevelTable(builtInLevelTable(), error);
    // A broken path in the built-in table leaves nothing to fall back on, so this ends without a
    // table, unlike a misplaced spot.
    if (!table || !checkReferences(*table, resolve, error)) return std::nullopt;
    // The built-in places fit the built-in house; a designer's house may stand in their way, and
    // the levels are played all the same.
    std::string misplaced;
    if (!checkPlaces(*table, floor, misplaced)) eng::log(misplaced + " (in the built-in table, played all the same)");
    return table;
}

}  // namespace level
