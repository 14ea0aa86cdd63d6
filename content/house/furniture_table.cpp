/*
 * Turns the text of a furniture list into a FurnitureTable, refusing it at the first entry that
 * breaks a rule. readFurnitureTable parses the JSON and hands each entry to readPiece, which uses
 * the small readers for single fields. Rules that span entries follow: names must differ, and each
 * kind of spot and usable thing needs one carrier. The readers report trouble by throwing Fault,
 * which readFurnitureTable catches and turns into its error line, so a Fault does not leave it.
 * The built-in table takes the same path, but a fault there throws.
 */
#include "content/house/furniture_table.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "content/data_json.h"

namespace house {
namespace {

using nlohmann::json;

// A fault in one entry: the reading stops and the message names where.
struct Fault {
    // Holds the message without the file name; readFurnitureTable puts "furniture.json: " in
    // front, and for a single entry also which piece it is.
    std::string what;
};

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }
std::string field(const std::string& name) { return "field " + inQuotes(name); }

// These sets list the keys an entry may hold. A new field must be added here as well as read
// below, or onlyFields refuses each entry that uses it.
const std::set<std::string> kPieceFields{"name",    "kind",  "room", "position", "yaw",
                                         "colours", "scale", "size", "spot",     "usable"};
const std::set<std::string> kSpotFields{"kind", "trigger"};
const std::set<std::string> kUsableFields{"kind", "at", "trigger"};
const std::set<std::string> kTriggerFields{"centre", "size"};

// Which kind of piece each spot needs: the spot opens that piece's moving part.
const char* pieceKindFor(SpotKind k) {
    // The names must match the kinds of furnitureKinds(), because readPiece compares them with the
    // piece's own kind. The empty text at the end matches no piece, as an empty "kind" has been
    // refused by then.
    switch (k) {
        case SpotKind::Pillow:
            return "bed";
        case SpotKind::Drawer:
        case SpotKind::SecondDrawer:
            return "drawers";
        case SpotKind::FridgeDoor:
            return "fridge";
        case SpotKind::CupboardDoor:
            return "cupboard";
        case SpotKind::WoodenBoxLids:
            return "wooden box";
    }
    return "";
}

// Refusing unknown keys makes a misspelled optional field, say "usabel", an error instead of a
// piece that silently lacks it. `where` is glued straight onto the message, so it is either empty
// or ends in a space.
void onlyFields(const json& object, const std::set<std::string>& known, const std::string& where) {
    for (const auto& [key, value] : object.items())
        if (!known.count(key)) throw Fault{where + "has a field " + inQuotes(key) + " that is not known here"};
}

// The reference points into `object`, so it must not outlive the parsed document.
const json& member(const json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) throw Fault{where + field(name) + " is missing"};
    return *it;
}

std::string text(const json& object, const char* name, const std::string& where) {
    const json& v = member(object, name, where);
    // The type is tested before get, because get<std::string>() on another type throws the JSON
    // library's own exception, which readFurnitureTable does not catch.
    if (!v.is_string() || v.get<std::string>().empty())
        throw Fault{where + field(name) + " must be a text that is not empty"};
    return v.get<std::string>();
}

// Both bounds are allowed values. The isfinite test is needed because comparisons with NaN are
// false, so NaN would slip past the two range checks. `what` is the whole message, not a field
// name.
double number(const json& v, const std::string& what, double lo, double hi) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        throw Fault{what};
    return v.get<double>();
}

// A list of `n` numbers, each from `lo` to `hi`.
std::vector<double> numbers(const json& v, size_t n, const std::string& what, double lo, double hi) {
    // The length is checked first, so callers can index the result up to n - 1 without looking
    // again.
    if (!v.is_array() || v.size() != n) throw Fault{what};
    std::vector<double> out;
    for (const json& x : v) out.push_back(number(x, what, lo, hi));
    return out;
}

glm::dvec3 point(const json& object, const char* name, const std::string& where, double reach) {
    const auto p = numbers(member(object, name, where), 3,
                           where + field(name) + " must be [x, y, z] in metres, each within " +
                               std::to_string(static_cast<int>(reach)) + " m",
                           -reach, reach);
    return {p[0], p[1], p[2]};
}

TriggerBox trigger(const json& owner, const std::string& where) {
    const json& v = member(owner, "trigger", where);
    const std::string at = where + "trigger: ";
    if (!v.is_object()) throw Fault{where + field("trigger") + " must be an object with a centre and a size"};
    onlyFields(v, kTriggerFields, at);
    TriggerBox box;
    box.centre = point(v, "centre", at, 20.0);
    const auto size = numbers(member(v, "size", at), 3,
                              at + field("size") + " must be [x, y, z], each above 0 and at most 20 m", 0.0, 20.0);
    // number() accepts its lower bound, so a size of exactly 0 gets through the call above and has
    // to be refused here, with the same message.
    if (size[0] <= 0.0 || size[1] <= 0.0 || size[2] <= 0.0)
        throw Fault{at + field("size") + " must be [x, y, z], each above 0 and at most 20 m"};
    box.size = {size[0], size[1], size[2]};
    return box;
}

// `all` grows while the search runs, so it holds the full list of names by the time nothing has
// matched. A usable of kind "tv" gives: must be one of radio, fuse box (not "tv").
template <typename Kind, size_t N>
Kind kindNamed(const std::string& name, const Kind (&kinds)[N], const char* (*nameOf)(Kind), const std::string& what) {
    std::string all;
    for (Kind k : kinds) {
        if (name == nameOf(k)) return k;
        all += (all.empty() ? "" : ", ") + std::string(nameOf(k));
    }
    throw Fault{what + " must be one of " + all + " (not " + inQuotes(name) + ")"};
}

const FurnitureKindLook& kindLook(const std::string& kind) {
    std::string all;
    for (const FurnitureKindLook& k : furnitureKinds()) {
        if (kind == k.kind) return k;
        all += (all.empty() ? "" : ", ") + std::string(k.kind);
    }
    throw Fault{field("kind") + " must be one of " + all + " (not " + inQuotes(kind) + ")"};
}

constexpr const char* kYardName = "Yard";

// An Area is flat: its y holds the world's z. The comparisons are strict, so a point exactly on an
// edge is outside, and a piece on the line between two rooms lies in neither.
bool inside(const Area& a, glm::dvec3 p) { return p.x > a.min.x && p.x < a.max.x && p.z > a.min.y && p.z < a.max.y; }

// The room `p` lies in ("Yard" for the yard outside the house), or empty when none.
std::string roomOf(const HouseData& where, glm::dvec3 p) {
    for (const PlanRoom& r : where.house.rooms)
        if (inside(r.area, p)) return r.name;
    // A point within the outline but in no room, such as one inside a wall, is not yard either and
    // ends up with the empty name.
    if (inside(where.yard.fence, p) && !inside(where.house.outline, p)) return kYardName;
    return "";
}

// `look` decides for each optional field whether it is required or forbidden; there is no middle
// way. A kind that takes no scale is refused when the entry gives one, so a designer learns that
// the value would have no effect.
void readLook(const json& entry, const FurnitureKindLook& look, FurniturePiece& out) {
    auto refuse = [&](const char* name) {
        if (entry.contains(name)) throw Fault{field(name) + " is not used by furniture of kind " + out.kind};
    };
    if (look.colours == 0) {
        refuse("colours");
    } else {
        const json& list = member(entry, "colours", "");
        const std::string what = field("colours") + " must be a list of " +
                                 (look.colours == 1 ? "one colour" : std::to_string(look.colours) + " colours") +
                                 ", each [r, g, b] from 0 to 1";
        if (!list.is_array() || list.size() != static_cast<size_t>(look.colours)) throw Fault{what};
        for (const json& c : list) {
            const auto rgb = numbers(c, 3, what, 0.0, 1.0);
            out.colours.push_back({rgb[0], rgb[1], rgb[2], 1.0f});
        }
    }
    if (look.scale)
        out.scale = static_cast<float>(
            number(member(entry, "scale", ""), field("scale") + " must be a number from 0.2 to 5", 0.2, 5.0));
    else
        refuse("scale");
    if (look.size) {
        const auto wd = numbers(member(entry, "size", ""), 2,
                                field("size") + " must be [width, depth] in metres, each from 0.7 to 60", 0.7, 60.0);
        out.size = {wd[0], wd[1]};
    } else {
        refuse("size");
    }
}

// The order matters: the kind must be known before readLook can judge the look fields, and both
// room and position must be read before they are compared. It also decides which fault is reported
// when an entry has several.
FurniturePiece readPiece(const json& entry, const HouseData& where) {
    if (!entry.is_object()) throw Fault{"is not an object"};
    onlyFields(entry, kPieceFields, "");
    FurniturePiece out;
    out.name = text(entry, "name", "");
    // The name is the piece's object's, found by its path under "Furniture".
    if (out.name.find('/') != std::string::npos) throw Fault{field("name") + " must not hold a \"/\""};
    out.kind = text(entry, "kind", "");
    const FurnitureKindLook& look = kindLook(out.kind);
    out.room = text(entry, "room", "");
    out.position = point(entry, "position", "", 100.0);
    out.yaw =
        number(member(entry, "yaw", ""), field("yaw") + " must be a number of degrees from -360 to 360", -360.0, 360.0);
    readLook(entry, look, out);

    std::string rooms;
    for (const PlanRoom& r : where.house.rooms) rooms += r.name + ", ";
    if (out.room != kYardName && !where.house.room(out.room))
        throw Fault{field("room") + " must be one of " + rooms + kYardName + " (not " + inQuotes(out.room) + ")"};
    // The room is worked out from x and z and must agree with the one the entry names, so moving a
    // piece through a wall without changing "room" is caught.
    const std::string in = roomOf(where, out.position);
    if (in.empty()) throw Fault{field("position") + " lies outside the house and its yard"};
    if (in != out.room) throw Fault{field("position") + " lies in the " + in + ", not in the " + out.room};

    // contains() comes first because operator[] on a const json object requires the key to be
    // there. An absent spot leaves the optional empty.
    if (entry.contains("spot")) {
        const json& v = entry["spot"];
        if (!v.is_object()) throw Fault{field("spot") + " must be an object with a kind and a trigger"};
        onlyFields(v, kSpotFields, "spot: ");
        CarriedSpot spot;
        spot.kind = kindNamed(text(v, "kind", "spot: "), kSpotKinds, spotName, "spot: " + field("kind"));
        if (out.kind != pieceKindFor(spot.kind))
            throw Fault{std::string("spot ") + inQuotes(spotName(spot.kind)) + " needs a piece of kind " +
                        pieceKindFor(spot.kind) + ", not " + out.kind};
        spot.trigger = trigger(v, "spot: ");
        out.spot = spot;
    }
    if (entry.contains("usable")) {
        const json& v = entry["usable"];
        if (!v.is_object()) throw Fault{field("usable") + " must be an object with a kind, a place and a trigger"};
        onlyFields(v, kUsableFields, "usable: ");
        CarriedUsable usable;
        usable.kind = kindNamed(text(v, "kind", "usable: "), kUsableKinds, usableName, "usable: " + field("kind"));
        // Here `at` and the trigger are in the piece's frame, hence the tight 5 m limit compared
        // with the 100 m for the piece's world position.
        usable.at = point(v, "at", "usable: ", 5.0);
        usable.trigger = trigger(v, "usable: ");
        out.usable = usable;
    }
    return out;
}

// Every spot and every usable thing carried by exactly one piece.
template <typename Kind, size_t N, typename Carried>
void eachOnce(const FurnitureTable& table, const Kind (&kinds)[N], const char* (*nameOf)(Kind),
              Carried FurniturePiece::*carried, const char* what) {
    // `carried` selects the spot or the usable member, so one template serves both. The search
    // goes on after the first match to find a second carrier: with two beds holding the pillow,
    // the fault names the later bed and mentions the earlier.
    for (Kind k : kinds) {
        const FurniturePiece* first = nullptr;
        for (const FurniturePiece& p : table.pieces) {
            if (!(p.*carried) || (p.*carried)->kind != k) continue;
            if (first)
                throw Fault{"furniture " + p.name + ": " + what + " " + inQuotes(nameOf(k)) + " is carried by " +
                            first->name + " already"};
            first = &p;
        }
        if (!first) throw Fault{std::string("no piece carries the ") + what + " " + inQuotes(nameOf(k))};
    }
}

}  // namespace

// kindNamed compares the file's "kind" with these words, so changing one changes what a
// furniture.json must say.
const char* spotName(SpotKind k) {
    switch (k) {
        case SpotKind::Pillow:
            return "pillow";
        case SpotKind::Drawer:
            return "drawer";
        case SpotKind::FridgeDoor:
            return "fridge door";
        case SpotKind::CupboardDoor:
            return "cupboard door";
        case SpotKind::WoodenBoxLids:
            return "wooden box lids";
        case SpotKind::SecondDrawer:
            return "second drawer";
    }
    return "";
}

// Whatever is not Radio is called "fuse box", so a third kind needs its own branch here.
const char* usableName(UsableKind k) { return k == UsableKind::Radio ? "radio" : "fuse box"; }

// A turn about Y, then the shift to the piece's position, rounded to float once at the end. With
// yaw 90 and position (2, 0, 3), the local point (0, 0, 1) becomes (3, 0, 3): the front looks
// along world +X.
glm::vec3 FurniturePiece::toWorld(glm::dvec3 local) const {
    const double a = glm::radians(yaw), c = std::cos(a), s = std::sin(a);
    return glm::vec3(position + glm::dvec3(c * local.x + s * local.z, local.y, -s * local.x + c * local.z));
}

// The pointer leads into `pieces`, so it is good as long as that vector is neither changed nor
// destroyed. Null cannot occur for a table from readFurnitureTable, since eachOnce has found a
// carrier for each kind.
const FurniturePiece* FurnitureTable::carrying(SpotKind k) const {
    for (const FurniturePiece& p : pieces)
        if (p.spot && p.spot->kind == k) return &p;
    return nullptr;
}

const FurniturePiece* FurnitureTable::carrying(UsableKind k) const {
    for (const FurniturePiece& p : pieces)
        if (p.usable && p.usable->kind == k) return &p;
    return nullptr;
}

std::optional<FurnitureTable> readFurnitureTable(const std::string& jsonText, const HouseData& where,
                                                 std::string& error) {
    const std::optional<json> parsed = content::parseDataJson(jsonText, "furniture.json", error);
    if (!parsed) return std::nullopt;
    const json& doc = *parsed;
    const json* list = doc.is_object() && doc.contains("furniture") ? &doc["furniture"] : nullptr;
    if (!list || !list->is_array()) {
        error = "furniture.json: a \"furniture\" list is missing";
        return std::nullopt;
    }
    FurnitureTable table;
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        std::string who = "furniture " + std::to_string(i + 1);
        // The name is taken from the raw entry before readPiece runs, so a fault in any field can
        // be reported by name. Without a usable name the place in the list stands in, counted from
        // 1: "furniture 3".
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
            !entry["name"].get<std::string>().empty())
            who = "furniture " + entry["name"].get<std::string>();
        try {
            table.pieces.push_back(readPiece(entry, where));
        } catch (const Fault& f) {
            error = "furniture.json: " + who + ": " + f.what;
            return std::nullopt;
        }
        const std::string& name = table.pieces.back().name;
        // emplace leaves an existing key alone, so seen[name] still gives the earlier entry. If
        // entries 2 and 5 are both "Bed", the reading stops at 5 and says the name is taken by
        // entry 2.
        if (!seen.emplace(name, i + 1).second) {
            error =
                "furniture.json: " + who + ": the name is taken by entry " + std::to_string(seen[name]) + " already";
            return std::nullopt;
        }
    }
    // This has to wait until the whole list is read, as a missing carrier cannot be known sooner.
    try {
        eachOnce(table, kSpotKinds, spotName, &FurniturePiece::spot, "spot");
        eachOnce(table, kUsableKinds, usableName, &FurniturePiece::usable, "usable");
    } catch (const Fault& f) {
        error = "furniture.json: " + f.what;
        return std::nullopt;
    }
    return table;
}

const std::string& builtInFurnitureText() {
    static const std::string text =
#include "furniture_json.inc"
        ;
    return text;
}

const FurnitureTable& builtInFurniture() {
    // Built on the first call and kept, so the reference stays good. It is read against the
    // built-in house, not houseData(), so that a designer's house with other rooms cannot make it
    // fail.
    static const FurnitureTable table = [] {
        std::string error;
        std::optional<FurnitureTable> t = readFurnitureTable(builtInFurnitureText(), builtInHouseData(), error);
        // The tests read the shipped file; a fault here is a build that must not ship.
        if (!t) throw std::logic_error("the built-in " + error);
        return std::move(*t);
    }();
    return table;
}

}  // namespace house
