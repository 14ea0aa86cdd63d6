/*
 * Turns the text of a house plan into a HousePlan, checking each value as it is read and stopping
 * at the first fault. readHousePlan hands readPlan to readPlanText; readPlan then works down the
 * document, and one reader per kind of entry builds its struct. The order matters: the outline
 * comes first because rooms, walls and lamps are measured against it, and the walls with unique
 * opening names come before the doors, which look their doorway up by name. Faults leave as
 * exceptions, so the readers carry on after a check as if it had passed.
 */
#include "content/house/house_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/house/plan_reader.h"

namespace house {
namespace {

using nlohmann::json;

constexpr float kWorld = 500.0f;     // no coordinate of the house lies further out than this
constexpr float kSlack = 0.01f;      // what a number may be off by and still meet another
constexpr float kLampReach = 3.0f;   // how far outside the walls a porch lamp may hang
constexpr float kMinOpening = 0.3f;  // narrower holes are no use to anyone
constexpr float kMinRoomSize = 1.0f;

// Six significant digits hide float rounding in messages: kWallHeight - 0.3f prints as "2.9 m".
// The buffer has ample room for any float in this format.
std::string metres(float v) {
    char out[32];
    std::snprintf(out, sizeof out, "%g m", v);
    return out;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// The y of these 2D points is the world's z. A single point is tested by passing it as both min
// and max; a positive slack widens `outer` on all four sides.
bool within(const Area& outer, glm::vec2 min, glm::vec2 max, float slack) {
    return min.x >= outer.min.x - slack && min.y >= outer.min.y - slack && max.x <= outer.max.x + slack &&
           max.y <= outer.max.y + slack;
}

Area readArea(const PlanEntry& e, const char* minField, const char* maxField, float minSize) {
    Area a{e.point(minField, -kWorld, kWorld), e.point(maxField, -kWorld, kWorld)};
    // Swapped corners give a negative extent, so this one test refuses them along with areas that
    // are too small.
    if (a.max.x - a.min.x < minSize || a.max.y - a.min.y < minSize)
        e.fail(maxField, "must lie at least " + metres(minSize) + " beyond \"" + minField + "\" on both axes");
    return a;
}

PlanRoom readRoom(const PlanEntry& e, const Area& outline) {
    PlanRoom r;
    r.name = e.text("Name");
    r.area = readArea(e, "Min", "Max", kMinRoomSize);
    if (!within(outline, r.area.min, r.area.max, kSlack)) e.fail("", "lies outside the house's \"Outline\"");
    r.floor = e.choice("Floor", {"wood", "tiles"}) == "wood" ? FloorKind::Wood : FloorKind::Tiles;
    r.tint = e.triple("Tint", 0.0f, 1.0f);
    r.textureScale = e.number("TextureScale", 0.1f, 10.0f, 1.0f);
    return r;
}

PlanOpening readOpening(const PlanEntry& e, const PlanWall& wall) {
    PlanOpening o;
    o.name = e.text("Name", "");
    o.window = e.choice("Kind", {"door", "window"}) == "window";
    if (!o.window && o.name.empty()) e.fail("Name", "is missing (a door refers to its doorway by name)");
    o.center = e.number("Center", -kWorld, kWorld);
    o.width = e.number("Width", kMinOpening, kWorld);
    o.bottom = e.number("Bottom", 0.0f, kWallHeight);
    o.top = e.number("Top", 0.0f, kWallHeight);
    // This also catches a Top below Bottom, where the difference is negative.
    if (o.top - o.bottom < kMinOpening)
        e.fail("Top", "must lie at least " + metres(kMinOpening) + " above \"Bottom\" (and at most the wall's " +
                          metres(kWallHeight) + ")");
    if (!o.window && o.bottom != 0.0f) e.fail("Bottom", "must be 0: a doorway starts at the floor");
    const float length = wall.to - wall.from;
    if (o.width > length) e.fail("Width", "is " + metres(o.width) + ", wider than its wall (" + metres(length) + ")");
    // Both edges are tested, each with 1 cm to spare. On a wall from -15 to 0, a 1.8 m opening
    // centred at -7.5 spans -8.4 to -6.6 and passes; centred at -0.5 it would end at 0.4 and fail.
    if (o.center - o.width * 0.5f < wall.from - kSlack || o.center + o.width * 0.5f > wall.to + kSlack)
        e.fail("Center", "puts the opening past the end of its wall, which runs from " + metres(wall.from) + " to " +
                             metres(wall.to));
    return o;
}

PlanWall readWall(const PlanEntry& e, const Area& outline) {
    PlanWall w;
    w.name = e.text("Name");
    w.alongX = e.choice("Along", {"x", "z"}) == "x";
    w.line = e.number("At", -kWorld, kWorld);
    w.from = e.number("From", -kWorld, kWorld);
    w.to = e.number("To", -kWorld, kWorld);
    if (w.to - w.from < kMinOpening) e.fail("To", "must lie at least " + metres(kMinOpening) + " beyond \"From\"");
    // A wall's line may lie off the outline by half the wall's thickness, 0.125 m, plus the 0.01 m
    // slack.
    const float slack = kWallThickness * 0.5f + kSlack;
    // `a` and `b` are the two ends of the wall's line. From is already known to be less than To,
    // so `a` is the lower corner that within() expects.
    const glm::vec2 a = w.alongX ? glm::vec2(w.from, w.line) : glm::vec2(w.line, w.from);
    const glm::vec2 b = w.alongX ? glm::vec2(w.to, w.line) : glm::vec2(w.line, w.to);
    if (!within(outline, a, b, slack)) e.fail("", "lies outside the house's \"Outline\"");
    if (e.has("Outside")) {
        const std::string side =
            w.alongX ? e.choice("Outside", {"north", "south"}) : e.choice("Outside", {"west", "east"});
        // The sign follows the axes: south is +Z and east is +X. Without "Outside" the field stays
        // 0, which marks an inner wall.
        w.outside = side == "south" || side == "east" ? 1 : -1;
    }
    std::vector<json> items = e.list("Openings", false);
    for (size_t i = 0; i < items.size(); ++i) {
        const PlanEntry oe(items[i], e.where() + ", " + entryName(items[i], "opening", i),
                           {"Name", "Kind", "Center", "Width", "Bottom", "Top"});
        PlanOpening o = readOpening(oe, w);
        // Openings clash when their centres are closer than half their summed widths: 1.8 m and
        // 1.2 m holes need 1.5 m between centres, and may touch. Heights are not compared, so one
        // opening cannot sit above another. Each item adds one opening, so an opening's index also
        // finds its entry in `items` for the message.
        for (const PlanOpening& other : w.openings)
            if (std::abs(o.center - other.center) < (o.width + other.width) * 0.5f)
                oe.fail("", "overlaps " + entryName(items[&other - w.openings.data()], "opening",
                                                    static_cast<size_t>(&other - w.openings.data())));
        w.openings.push_back(std::move(o));
    }
    return w;
}

// Which way a side name points on the floor (x, z).
glm::vec2 sideVector(const std::string& side) {
    if (side == "west") return {-1.0f, 0.0f};
    if (side == "east") return {1.0f, 0.0f};
    if (side == "north") return {0.0f, -1.0f};
    return {0.0f, 1.0f};
}

PlanDoor readDoor(const PlanEntry& e, const std::vector<PlanWall>& walls) {
    PlanDoor d;
    d.name = e.text("Name");
    d.opening = e.text("Opening");
    const PlanWall* wall = nullptr;
    const PlanOpening* hole = nullptr;
    // Windows are passed over even when their name matches. The search does not stop at a hit;
    // readPlan has already refused repeated opening names, so at most one doorway matches.
    for (const PlanWall& w : walls)
        for (const PlanOpening& o : w.openings)
            if (!o.window && o.name == d.opening) wall = &w, hole = &o;
    // fail() must not return here, as the next lines dereference both `wall` and `hole`.
    if (!hole) e.fail("Opening", "names no doorway " + inQuotes(d.opening) + " in any wall's \"Openings\"");
    d.doorway = {wall->at(hole->center), wall->alongX, hole->width};
    d.height = hole->top;
    const float leaves = e.number("Leaves", 1.0f, 2.0f, 1.0f);
    // The range check alone would let 1.5 through, and the cast below would quietly cut it to 1.
    if (leaves != 1.0f && leaves != 2.0f) e.fail("Leaves", "must be 1 or 2");
    d.leaves = static_cast<int>(leaves);
    d.openYaw = e.number("OpenAngle", 10.0f, 180.0f);
    d.locked = e.flag("Locked", false);
    const std::string swing =
        wall->alongX ? e.choice("Swing", {"north", "south"}) : e.choice("Swing", {"west", "east"});
    if (d.leaves == 2) {
        if (e.has("Hinge")) e.fail("Hinge", "is for a single leaf: a double door hangs on both posts");
        if (!wall->alongX) e.fail("Leaves", "2 needs a wall along x: the double door is built facing north and south");
        d.yaw = 0.0f;
    } else {
        const std::string hinge =
            wall->alongX ? e.choice("Hinge", {"west", "east"}) : e.choice("Hinge", {"north", "south"});
        // The turn about Y that carries local -X to the hinge's side: 0 leaves it west, 180 takes
        // it east, 90 south and -90 north.
        d.yaw = hinge == "west" ? 0.0f : hinge == "east" ? 180.0f : hinge == "south" ? 90.0f : -90.0f;
    }
    // A positive turn swings the leaf's free end towards the door's local -Z.
    const float r = glm::radians(d.yaw);
    // The door's local -Z on the floor after the turn. With an east hinge (yaw 180) it points
    // south: a swing to the south gives swingSide -1 and keeps OpenAngle positive, while a swing
    // to the north gives +1 and a negative angle.
    const glm::vec2 minusZ{-std::sin(r), -std::cos(r)};
    // Hinge and swing names are limited by the wall's direction, so the dot product is 1 or -1
    // apart from rounding, and 0.5 separates the two cleanly.
    const bool towardsMinusZ = glm::dot(minusZ, sideVector(swing)) > 0.5f;
    d.swingSide = towardsMinusZ ? -1.0f : 1.0f;
    if (!towardsMinusZ) d.openYaw = -d.openYaw;
    return d;
}

PlanLamp readLamp(const PlanEntry& e, const Area& outline) {
    PlanLamp l;
    l.name = e.text("Name");
    l.position = e.triple("Position", -kWorld, kWorld);
    const glm::vec2 floor{l.position.x, l.position.z};
    if (!within(outline, floor, floor, kLampReach))
        e.fail("Position", "lies more than " + metres(kLampReach) + " outside the house's \"Outline\"");
    if (l.position.y < 0.5f || l.position.y > kWallHeight - 0.3f)
        e.fail("Position", "must hang from 0.5 m to " + metres(kWallHeight - 0.3f) + " above the floor");
    l.colour = e.triple("Colour", 0.0f, 1.0f);
    l.range = e.number("Range", 0.5f, 60.0f);
    l.intensity = e.number("Intensity", 0.0f, 10.0f);
    return l;
}

// Names need only differ within one list; a room and a door may share one. The check runs on
// finished structs, so it throws PlanFault itself and builds the message from `kind` and the name.
template <typename T>
void requireUniqueNames(const std::vector<T>& items, const std::string& kind) {
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (items[i].name == items[j].name)
                throw PlanFault{kind + " " + items[i].name + ": the name is used twice"};
}

HousePlan readPlan(const json& doc) {
    const PlanEntry top(doc, "", {"Outline", "Chimney", "Rooms", "Walls", "Doors", "Lamps"});
    HousePlan plan;
    const PlanEntry outline = top.object("Outline", {"Min", "Max"});
    plan.outline = readArea(outline, "Min", "Max", 4.0f);
    plan.chimney = top.point("Chimney", -kWorld, kWorld);
    if (!within(plan.outline, plan.chimney, plan.chimney, 0.0f)) top.fail("Chimney", "lies outside the house");

    std::vector<json> rooms = top.list("Rooms", true);
    for (size_t i = 0; i < rooms.size(); ++i)
        plan.rooms.push_back(readRoom(PlanEntry(rooms[i], entryName(rooms[i], "room", i),
                                                {"Name", "Min", "Max", "Floor", "Tint", "TextureScale"}),
                                      plan.outline));
    requireUniqueNames(plan.rooms, "room");

    std::vector<json> walls = top.list("Walls", true);
    for (size_t i = 0; i < walls.size(); ++i)
        plan.walls.push_back(readWall(PlanEntry(walls[i], entryName(walls[i], "wall", i),
                                                {"Name", "Along", "At", "From", "To", "Outside", "Openings"}),
                                      plan.outline));
    requireUniqueNames(plan.walls, "wall");
    // Opening names must be unique across all walls, not just within one, because a door gives
    // only the opening's name. Named windows count too; unnamed ones, which only windows can be,
    // are skipped.
    std::vector<std::string> doorways;
    for (const PlanWall& w : plan.walls)
        for (const PlanOpening& o : w.openings) {
            if (o.name.empty()) continue;
            if (std::find(doorways.begin(), doorways.end(), o.name) != doorways.end())
                throw PlanFault{"wall " + w.name + ", opening " + o.name + ": the name is used by another opening"};
            doorways.push_back(o.name);
        }

    std::vector<json> doors = top.list("Doors", true);
    for (size_t i = 0; i < doors.size(); ++i) {
        const PlanEntry e(doors[i], entryName(doors[i], "door", i),
                          {"Name", "Opening", "Leaves", "Hinge", "Swing", "OpenAngle", "Locked"});
        PlanDoor d = readDoor(e, plan.walls);
        // The new door is compared before it is added, so it meets only earlier doors and the
        // message can name the one already hanging there.
        for (const PlanDoor& other : plan.doors)
            if (other.opening == d.opening)
                e.fail("Opening", "is the doorway door " + other.name + " hangs in already");
        plan.doors.push_back(std::move(d));
    }
    requireUniqueNames(plan.doors, "door");
    // Looked up after the uniqueness check, so there is only one door this name can mean.
    const PlanDoor* front = plan.door(kFrontDoorName);
    if (!front || front->leaves != 2)
        top.fail("Doors", "must hold the double door \"FrontDoor\" (\"Leaves\": 2) that the opening story swings open");

    std::vector<json> lamps = top.list("Lamps", false);
    for (size_t i = 0; i < lamps.size(); ++i)
        plan.lamps.push_back(readLamp(
            PlanEntry(lamps[i], entryName(lamps[i], "lamp", i), {"Name", "Position", "Colour", "Range", "Intensity"}),
            plan.outline));
    requireUniqueNames(plan.lamps, "lamp");
    return plan;
}

}  // namespace

// `along` becomes x or z depending on the wall's direction: a wall along Z at line -3 gives (-3,
// 0, -7.5) for along = -7.5.
glm::vec3 PlanWall::at(float along, float y) const {
    return alongX ? glm::vec3(along, y, line) : glm::vec3(line, y, along);
}

// The result points into `doors`, so it holds only while that vector is neither changed nor
// destroyed. An unknown name gives null.
const PlanDoor* HousePlan::door(std::string_view name) const {
    for (const PlanDoor& d : doors)
        if (d.name == name) return &d;
    return nullptr;
}

const PlanRoom* HousePlan::room(std::string_view name) const {
    for (const PlanRoom& r : rooms)
        if (r.name == name) return &r;
    return nullptr;
}

std::optional<HousePlan> readHousePlan(const std::string& jsonText, std::string& error) {
    return readPlanText(jsonText, "house.json", readPlan, error);
}

const std::string& builtInHouseText() {
    // The included file supplies the initialiser, so it must hold a string expression and no
    // semicolon. The string is made on the first call and the returned reference stays good until
    // the program ends.
    static const std::string text =
#include "house_json.inc"
        ;
    return text;
}

}  // namespace house
