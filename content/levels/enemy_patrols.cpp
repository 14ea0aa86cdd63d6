/*
 * Turns the JSON text of the monsters' patrol loops into one list per level and decides which text
 * is played. choosePatrols fetches the text and sends it through two stages: readPatrols tests
 * form and values without looking at the scene, then checkPatrols tests the resulting points
 * against the floor and navigation mesh. A fault in either stage ends that table as a whole, so no
 * partly valid table is returned. The built-in text is the fallback, and for it the second stage
 * only warns.
 */
#include "content/levels/enemy_patrols.h"

#include <nlohmann/json.hpp>
#include <set>

#include "content/data_file.h"
#include "content/data_json.h"
#include "content/levels/level_places.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/log.h"
#include "game/characters/enemy_script.h"

namespace characters {
namespace {

using nlohmann::json;

// The first field of `object` not in `known`, or empty.
std::string unknownField(const json& object, const std::set<std::string>& known) {
    // The json type keeps its keys sorted, so with "zeta" and "extra" both unknown, "extra" is
    // reported whatever their order in the text.
    for (const auto& [key, value] : object.items())
        if (!known.count(key)) return key;
    return {};
}

bool readPoint(const json& p, glm::vec2& out) {
    // The size test comes before the element tests, so p[0] and p[1] exist when they are read.
    // Whole numbers pass as well as fractions, and out is left untouched on failure.
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
    out = {p[0].get<float>(), p[1].get<float>()};
    return true;
}

}  // namespace

std::string levelFolder(int index) {
    const std::string n = std::to_string(index + 1);
    // Index 0 gives "1" and one zero, "Level01"; index 9 gives "10" and none. The size test
    // matters because 2 - n.size() is unsigned and would wrap to a huge count for three digits.
    return "Level" + std::string(n.size() < 2 ? 2 - n.size() : 0, '0') + n;
}

const std::string& builtInPatrols() {
    // The included file supplies the string literal. Being static, the text is built once and the
    // returned reference stays valid.
    static const std::string text =
#include "enemy_patrols_json.inc"
        ;
    return text;
}

std::optional<std::vector<LevelPatrols>> readPatrols(const std::string& jsonText, std::string& error) {
    const std::optional<json> parsed = content::parseDataJson(jsonText, "enemy_patrols.json", error);
    if (!parsed) return std::nullopt;
    const json& doc = *parsed;
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        error = "enemy_patrols.json: a \"levels\" list is missing";
        return std::nullopt;
    }
    if (const std::string odd = unknownField(doc, {"about", "levels"}); !odd.empty()) {
        error = "enemy_patrols.json: has a field \"" + odd + "\" that the patrols file does not have";
        return std::nullopt;
    }
    const json& list = doc["levels"];
    if (list.size() != kPatrolLevelCount) {
        error = "enemy_patrols.json: " + std::to_string(list.size()) + " levels, the game has " +
                std::to_string(kPatrolLevelCount);
        return std::nullopt;
    }
    std::vector<LevelPatrols> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string expected = levelFolder(static_cast<int>(i));
        const json& l = list[i];
        const std::string where = "enemy_patrols.json: " + expected;
        // Position and name must agree: entry 0 is "Level01", entry 9 is "Level10". The result can
        // therefore be indexed by level number.
        if (!l.is_object() || l.value("level", std::string()) != expected) {
            error = where + ": entry " + std::to_string(i) + " must name \"" + expected + "\"";
            return std::nullopt;
        }
        if (const std::string odd = unknownField(l, {"level", "enemies"}); !odd.empty()) {
            error = where + ": has a field \"" + odd + "\" that levels do not have";
            return std::nullopt;
        }
        if (!l.contains("enemies") || !l["enemies"].is_array()) {
            error = where + ": an \"enemies\" list is missing";
            return std::nullopt;
        }
        // An empty "enemies" list passes and gives a level without monsters.
        LevelPatrols level{expected, {}};
        for (const json& e : l["enemies"]) {
            EnemyPatrol p;
            // An entry that is not an object gets an empty name and is refused just below, so the
            // later field lookups can rely on e being an object.
            p.name = e.is_object() ? e.value("name", std::string()) : std::string();
            const std::string at = where + "/" + (p.name.empty() ? "?" : p.name);
            if (p.name.empty() || p.name.find('/') != std::string::npos) {
                error = at + ": a monster needs a plain \"name\"";
                return std::nullopt;
            }
            // Without this test a misspelt optional field, say "sped", would go unnoticed and
            // leave the default speed of 3.0 in force.
            if (const std::string odd = unknownField(e, {"name", "waypoints", "speed", "minCatchingDis"});
                !odd.empty()) {
                error = at + ": has a field \"" + odd + "\" that monsters do not have";
                return std::nullopt;
            }
            // Names need to be unique within one level only; another level may use the same name
            // again.
            for (const EnemyPatrol& other : level.enemies)
                if (other.name == p.name) {
                    error = at + ": the name is used twice";
                    return std::nullopt;
                }
            if (!e.contains("waypoints") || !e["waypoints"].is_array() || e["waypoints"].empty()) {
                error = at + ": \"waypoints\" must list at least one [x, z]";
                return std::nullopt;
            }
            for (const json& w : e["waypoints"]) {
                glm::vec2 v;
                if (!readPoint(w, v)) {
                    error = at + ": a waypoint is not [x, z]: " + w.dump();
                    return std::nullopt;
                }
                p.waypoints.push_back(v);
            }
            if (e.contains("speed")) {
                // The test is made on the value as a float, the form that is stored. When the
                // field is absent the struct's default stays.
                if (!e["speed"].is_number() || e["speed"].get<float>() <= 0.0f) {
                    error = at + ": \"speed\" must be a positive number";
                    return std::nullopt;
                }
                p.speed = e["speed"].get<float>();
            }
            if (e.contains("minCatchingDis")) {
                if (!e["minCatchingDis"].is_number() || e["minCatchingDis"].get<float>() <= 0.0f) {
                    error = at + ": \"minCatchingDis\" must be a positive number";
                    return std::nullopt;
                }
                p.minCatchingDis = e["minCatchingDis"].get<float>();
            }
            level.enemies.push_back(std::move(p));
        }
        out.push_back(std::move(level));
    }
    return out;
}

bool checkPatrols(const std::vector<LevelPatrols>& patrols, const level::FloorCheck& floor, std::string& error) {
    for (const LevelPatrols& level : patrols)
        for (const EnemyPatrol& p : level.enemies) {
            const std::string at = "enemy_patrols.json: " + level.level + "/" + p.name + ": ";
            std::vector<glm::vec3> snapped;
            for (size_t i = 0; i < p.waypoints.size(); ++i) {
                // The second number of a waypoint is z, not height: [4, -7] becomes (4, 0, -7).
                const glm::vec3 w{p.waypoints[i].x, 0.0f, p.waypoints[i].y};
                const std::string why = floor.fault(w, 0.0f, kWaypointSnap);
                glm::vec3 onMesh;
                if (!why.empty() || !floor.snap(w, kWaypointSnap, onMesh)) {
                    error = at + "waypoint " + std::to_string(i + 1) + " " + level::floorText(w) + " " + why;
                    return false;
                }
                // The legs below are tested between these moved points, since a raw waypoint may
                // lie up to kWaypointSnap off the mesh.
                snapped.push_back(onMesh);
            }
            const eng::NavMesh* nav = floor.nav();
            // A single waypoint has no leg to walk, so its position check is enough.
            if (!nav || snapped.size() < 2) continue;
            for (size_t i = 0; i < snapped.size(); ++i) {
                // The remainder closes the loop: three waypoints give the legs 1 to 2, 2 to 3 and
                // 3 to 1.
                const size_t next = (i + 1) % snapped.size();
                const std::vector<glm::vec3> route = nav->findPath(snapped[i], snapped[next]);
                // A route that exists is not enough; its last point must also come within
                // kWaypointReach of the target.
                if (route.empty() || glm::distance(route.back(), snapped[next]) > EnemyScript::kWaypointReach) {
                    error = at + "the way from waypoint " + std::to_string(i + 1) + " to waypoint " +
                            std::to_string(next + 1) + " leaves the navigation mesh";
                    return false;
                }
            }
        }
    return true;
}

std::optional<std::vector<LevelPatrols>> choosePatrols(const level::FloorCheck& floor, std::string& source,
                                                       std::string& error) {
    const std::string text =
        content::dataFileText("enemy_patrols.json", builtInPatrols(), "the built-in patrols", source);
    // The label tells where the text came from, so it must stay identical to the one passed to
    // dataFileText above.
    if (source != "the built-in patrols") {
        auto patrols = readPatrols(text, error);
        if (patrols && checkPatrols(*patrols, floor, error)) return patrols;
        // From here error may still hold this fault although patrols are returned, so callers
        // should judge success by the optional.
        eng::log(error + " (in " + source + "); the built-in patrols are played");
        source = "the built-in patrols";
    }
    auto patrols = readPatrols(builtInPatrols(), error);
    if (!patrols) return std::nullopt;
    // The built-in loops fit the built-in house and yard; in a designer's they may not, and the
    // monsters walk them all the same.
    std::string astray;
    // A separate string keeps this warning out of error, because the patrols are still returned.
    if (!checkPatrols(*patrols, floor, astray)) eng::log(astray + " (in the built-in patrols, played all the same)");
    return patrols;
}

}  // namespace characters
