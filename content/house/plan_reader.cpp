/*
 * Turns one JSON object into checked C++ values and stops at the first bad one. The constructor
 * turns away unknown fields; the typed getters then look a field up through member or required,
 * test its kind and range, and convert it. Failures go through fail, which throws PlanFault, and
 * readPlanText catches that and adds the file name. An entry refers to its JSON without copying
 * it, so that value must outlive the entry.
 */
#include "content/house/plan_reader.h"

#include <cmath>
#include <cstdio>

namespace house {
namespace {

using nlohmann::json;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// %g drops trailing zeros: a limit of 50 reads "50", where std::to_string would give "50.000000".
std::string shown(float v) {
    char out[32];
    std::snprintf(out, sizeof out, "%g", v);
    return out;
}

std::string range(float lo, float hi) { return shown(lo) + " to " + shown(hi); }

}  // namespace

PlanEntry::PlanEntry(const json& value, std::string where, std::initializer_list<const char*> fields)
    : value_(value), where_(std::move(where)) {
    if (!value_.is_object()) fail("", "is not an object");
    // Done before any getter runs, so a misspelt optional field is a fault instead of quietly
    // giving its fallback.
    for (const auto& [key, item] : value_.items()) {
        bool known = false;
        for (const char* f : fields) known = known || key == f;
        if (!known) fail("", "has a field " + inQuotes(key) + " that is not one of its fields");
    }
}

// With where_ "path 2" and field "To" a line reads: path 2: field "To" is missing. It never
// returns, so getters use a value straight after its check.
void PlanEntry::fail(const std::string& field, const std::string& what) const {
    std::string line = where_.empty() ? "" : where_ + ": ";
    if (!field.empty()) line += "field " + inQuotes(field) + " ";
    throw PlanFault{line + what};
}

// A field set to null counts as absent: required faults on it, and the fallbacks apply.
const json* PlanEntry::member(const char* field) const {
    auto it = value_.find(field);
    return it == value_.end() || it->is_null() ? nullptr : &*it;
}

const json& PlanEntry::required(const char* field) const {
    const json* v = member(field);
    if (!v) fail(field, "is missing");
    return *v;
}

bool PlanEntry::has(const char* field) const { return member(field) != nullptr; }

float PlanEntry::number(const char* field, float lo, float hi) const {
    const json& v = required(field);
    // The kind test comes first because get<double> on a text throws a json exception, which
    // readPlanText does not catch.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        fail(field, "must be a number from " + range(lo, hi));
    return v.get<float>();
}

// The fallback is returned as given, without the range test.
float PlanEntry::number(const char* field, float lo, float hi, float fallback) const {
    return has(field) ? number(field, lo, hi) : fallback;
}

std::string PlanEntry::text(const char* field) const {
    const json& v = required(field);
    if (!v.is_string() || v.get<std::string>().empty()) fail(field, "must be a text that is not empty");
    return v.get<std::string>();
}

std::string PlanEntry::text(const char* field, const std::string& fallback) const {
    return has(field) ? text(field) : fallback;
}

std::string PlanEntry::choice(const char* field, std::initializer_list<const char*> choices) const {
    const json& v = required(field);
    std::string all;
    for (const char* c : choices) {
        if (v.is_string() && v.get<std::string>() == c) return c;
        all += (all.empty() ? "" : ", ") + std::string(c);
    }
    fail(field, "must be one of " + all + " (not " + v.dump() + ")");
}

bool PlanEntry::flag(const char* field, bool fallback) const {
    const json* v = member(field);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(field, "must be true or false");
    return v->get<bool>();
}

glm::vec3 PlanEntry::numbers(const char* field, int count, float lo, float hi) const {
    const json& v = required(field);
    const std::string what = "must be a list of " + std::to_string(count) + " numbers from " + range(lo, hi);
    if (!v.is_array() || v.size() != static_cast<size_t>(count)) fail(field, what);
    // count must be at most 3; for 2 the third component stays 0 and point drops it.
    glm::vec3 out(0.0f);
    for (int i = 0; i < count; ++i) {
        const json& n = v[static_cast<size_t>(i)];
        if (!n.is_number() || !std::isfinite(n.get<double>()) || n.get<double>() < lo || n.get<double>() > hi)
            fail(field, what);
        out[i] = n.get<float>();
    }
    return out;
}

glm::vec2 PlanEntry::point(const char* field, float lo, float hi) const {
    const glm::vec3 v = numbers(field, 2, lo, hi);
    return {v.x, v.y};
}

glm::vec3 PlanEntry::triple(const char* field, float lo, float hi) const { return numbers(field, 3, lo, hi); }

// The items are copies, and an entry built on one refers to it, so callers keep the vector while
// they use the entry.
std::vector<json> PlanEntry::list(const char* field, bool isRequired) const {
    const json* v = member(field);
    if (!v) {
        if (isRequired) fail(field, "is missing");
        return {};
    }
    if (!v->is_array()) fail(field, "must be a list");
    return std::vector<json>(v->begin(), v->end());
}

PlanEntry PlanEntry::object(const char* field, std::initializer_list<const char*> fields) const {
    return PlanEntry(required(field), where_.empty() ? std::string(field) : where_ + " " + field, fields);
}

// Takes an item not yet checked, since its PlanEntry needs the name for its own faults. Without a
// usable Name, index 0 gives "path 1".
std::string entryName(const json& item, const std::string& kind, size_t index) {
    if (item.is_object() && item.contains("Name") && item["Name"].is_string() &&
        !item["Name"].get<std::string>().empty())
        return kind + " " + item["Name"].get<std::string>();
    return kind + " " + std::to_string(index + 1);
}

}  // namespace house
