#pragma once
// Reading one entry of a designer's data file (the house, the yard): every field named, checked
// for its kind and range, and a fault that says where and what is wrong, so that a reader stops
// at the first fault with one line a designer can act on ("wall FrontWall, opening FrontDoor:
// field "Width" must be a number from 0.3 to 50").
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/data_json.h"

namespace house {

// The first fault met while reading a file: what it says, with the entry it is in.
struct PlanFault {
    std::string what;
};

class PlanEntry {
public:
    // `where` names the entry for the messages ("wall FrontWall"; empty for the file's top); an
    // entry that is not an object, or has a field not in `fields`, is a fault.
    PlanEntry(const nlohmann::json& value, std::string where, std::initializer_list<const char*> fields);

    bool has(const char* field) const;
    float number(const char* field, float lo, float hi) const;
    float number(const char* field, float lo, float hi, float fallback) const;
    std::string text(const char* field) const;
    std::string text(const char* field, const std::string& fallback) const;
    // One of `choices`, as written.
    std::string choice(const char* field, std::initializer_list<const char*> choices) const;
    bool flag(const char* field, bool fallback) const;
    // [x, z] on the ground, each within lo..hi.
    glm::vec2 point(const char* field, float lo, float hi) const;
    // [x, y, z] or [r, g, b], each within lo..hi.
    glm::vec3 triple(const char* field, float lo, float hi) const;
    // The items of a list (none when the field is absent and not `required`).
    std::vector<nlohmann::json> list(const char* field, bool required) const;
    // The object a field holds, as an entry of its own named like this one.
    PlanEntry object(const char* field, std::initializer_list<const char*> fields) const;

    const std::string& where() const { return where_; }
    // A fault about this entry's `field` (or the entry itself when `field` is empty).
    [[noreturn]] void fail(const std::string& field, const std::string& what) const;

private:
    const nlohmann::json* member(const char* field) const;
    const nlohmann::json& required(const char* field) const;
    glm::vec3 numbers(const char* field, int count, float lo, float hi) const;

    const nlohmann::json& value_;
    std::string where_;
};

// The plan `read` makes of `jsonText`, or nothing with `error` set to "<file>: <the first fault>".
template <typename Read>
auto readPlanText(const std::string& jsonText, const std::string& file, Read read, std::string& error)
    -> std::optional<decltype(read(nlohmann::json()))> {
    const std::optional<nlohmann::json> doc = content::parseDataJson(jsonText, file, error);
    if (!doc) return std::nullopt;
    try {
        return read(*doc);
    } catch (const PlanFault& f) {
        error = file + ": " + f.what;
        return std::nullopt;
    }
}

// "name" for an entry of a list that names its items, else "kind N" (counted from 1).
std::string entryName(const nlohmann::json& item, const std::string& kind, size_t index);

}  // namespace house
