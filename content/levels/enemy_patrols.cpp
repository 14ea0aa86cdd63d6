#include "content/levels/enemy_patrols.h"

#include <nlohmann/json.hpp>

namespace characters {
namespace {

using nlohmann::json;

bool readPoint(const json& p, glm::vec2& out) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
    out = {p[0].get<float>(), p[1].get<float>()};
    return true;
}

}  // namespace

std::string levelFolder(int index) {
    const std::string n = std::to_string(index + 1);
    return "Level" + std::string(n.size() < 2 ? 2 - n.size() : 0, '0') + n;
}

const std::string& builtInPatrols() {
    static const std::string text =
#include "enemy_patrols_json.inc"
        ;
    return text;
}

std::optional<std::vector<LevelPatrols>> readPatrols(const std::string& jsonText, std::string& error) {
    const json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) {
        error = "enemy_patrols.json: not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        error = "enemy_patrols.json: a \"levels\" list is missing";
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
        if (!l.is_object() || l.value("level", std::string()) != expected) {
            error = where + ": entry " + std::to_string(i) + " must name \"" + expected + "\"";
            return std::nullopt;
        }
        if (!l.contains("enemies") || !l["enemies"].is_array()) {
            error = where + ": an \"enemies\" list is missing";
            return std::nullopt;
        }
        LevelPatrols level{expected, {}};
        for (const json& e : l["enemies"]) {
            EnemyPatrol p;
            p.name = e.is_object() ? e.value("name", std::string()) : std::string();
            const std::string at = where + "/" + (p.name.empty() ? "?" : p.name);
            if (p.name.empty() || p.name.find('/') != std::string::npos) {
                error = at + ": a monster needs a plain \"name\"";
                return std::nullopt;
            }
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

}  // namespace characters
