/*
 * Reads the yard's JSON into a YardPlan and checks it against the house, stopping at the first
 * fault. readYardPlan hands readPlan to readPlanText, which turns a thrown PlanFault into the
 * error text. readPlan takes the fence first, because place tests the paths, flower beds, trees,
 * shed and vans against yard.fence as well as the house outline. The woods get range checks alone,
 * as they may stand beyond the fence.
 */
#include "content/house/yard_plan.h"

#include <algorithm>
#include <cmath>

#include "content/house/house_plan.h"
#include "content/house/plan_reader.h"

namespace house {
namespace {

using nlohmann::json;

constexpr float kWorld = 500.0f;

// Whether the rectangle centred at `c`, `size` big, comes into the house's outline.
bool inHouse(const Area& house, glm::vec2 c, glm::vec2 size) {
    // The comparisons are strict, so touching is not inside: with an outline ending at x = 5, a
    // rectangle 2 wide centred at x = 6 starts at 5 and passes.
    const glm::vec2 half = size * 0.5f;
    return c.x + half.x > house.min.x && c.x - half.x < house.max.x && c.y + half.y > house.min.y &&
           c.y - half.y < house.max.y;
}

bool inside(const Area& a, glm::vec2 p) { return p.x >= a.min.x && p.x <= a.max.x && p.y >= a.min.y && p.y <= a.max.y; }

// A thing of the yard that must stand inside the fence and outside the house.
void place(const PlanEntry& e, const char* field, glm::vec2 at, glm::vec2 size, const YardPlan& yard,
           const HousePlan& house) {
    // The fence test takes the centre alone, edges included; the house test takes the whole size.
    if (!inside(yard.fence, at)) e.fail(field, "stands outside the fence");
    if (inHouse(house.outline, at, size)) e.fail(field, "stands inside the house");
}

YardPath readPath(const PlanEntry& e, const YardPlan& yard, const HousePlan& house) {
    YardPath p;
    p.name = e.text("Name");
    p.surface = e.choice("Surface", {"stone", "gravel"}) == "stone" ? PathSurface::Stone : PathSurface::Gravel;
    p.from = e.point("From", -kWorld, kWorld);
    p.to = e.point("To", -kWorld, kWorld);
    p.width = e.number("Width", 0.3f, 20.0f);
    const float length = glm::length(p.to - p.from);
    // This also keeps the division by length below away from zero.
    if (length < 0.5f) e.fail("To", "must lie at least 0.5 m from \"From\"");
    // Along the path in steps of a quarter metre, as wide as it is.
    for (float at = 0.0f; at <= length; at += 0.25f) {
        // Each sample is a square of the path's width, aligned with the axes whichever way the
        // path runs. A path 1 m long is tested at 0, 0.25, 0.5, 0.75 and 1 m; a fault at the first
        // names "From", at the others "To".
        const glm::vec2 c = p.from + (p.to - p.from) * (at / length);
        place(e, at == 0.0f ? "From" : "To", c, glm::vec2(p.width), yard, house);
    }
    return p;
}

YardVan readVan(const PlanEntry& e, const YardPlan& yard, const HousePlan& house) {
    YardVan v;
    v.name = e.text("Name");
    if (std::none_of(std::begin(kVanNames), std::end(kVanNames), [&](const char* n) { return v.name == n; })) {
        std::string all;
        for (const char* n : kVanNames) all += (all.empty() ? "" : ", ") + std::string(n);
        e.fail("Name", "names no van the game builds (" + all + ")");
    }
    const glm::vec2 at = e.point("Position", -kWorld, kWorld);
    // kVanClearance counts to each side of the centre, hence twice it as the size; the yaw plays
    // no part.
    place(e, "Position", at, glm::vec2(2.0f * kVanClearance), yard, house);
    v.position = {at.x, 0.0f, at.y};
    v.yaw = e.number("Yaw", -360.0f, 360.0f, 0.0f);
    return v;
}

YardPlan readPlan(const json& doc, const HousePlan& house) {
    const PlanEntry top(doc, "", {"Fence", "Paths", "FlowerBeds", "Woods", "Trees", "Shed", "Vans"});
    YardPlan yard;
    const PlanEntry fence = top.object("Fence", {"Min", "Max", "GateCenter", "GateWidth"});
    yard.fence = {fence.point("Min", -kWorld, kWorld), fence.point("Max", -kWorld, kWorld)};
    const Area& h = house.outline;
    if (!(yard.fence.min.x < h.min.x && yard.fence.min.y < h.min.y && yard.fence.max.x > h.max.x &&
          yard.fence.max.y > h.max.y))
        fence.fail("", "must go round the house, clear of its outline on every side");
    yard.gateCenter = fence.number("GateCenter", -kWorld, kWorld);
    yard.gateWidth = fence.number("GateWidth", 1.0f, 20.0f);
    // The gate lies in the south fence, which runs along x: centre 3 and width 2 span 2 to 4. Both
    // ends must lie strictly between the corners, since buildYard runs a piece of fence on either
    // side.
    if (yard.gateCenter - yard.gateWidth * 0.5f <= yard.fence.min.x ||
        yard.gateCenter + yard.gateWidth * 0.5f >= yard.fence.max.x)
        fence.fail("GateCenter", "puts the gate past the end of the south fence");

    std::vector<json> paths = top.list("Paths", false);
    for (size_t i = 0; i < paths.size(); ++i)
        yard.paths.push_back(
            readPath(PlanEntry(paths[i], entryName(paths[i], "path", i), {"Name", "Surface", "From", "To", "Width"}),
                     yard, house));

    std::vector<json> beds = top.list("FlowerBeds", false);
    for (size_t i = 0; i < beds.size(); ++i) {
        // The list holds bare points; wrapping one in an object lets PlanEntry check it and name
        // the bed in a fault.
        const json one{{"Position", beds[i]}};
        const PlanEntry e(one, "flower bed " + std::to_string(i + 1), {"Position"});
        yard.flowerBeds.push_back(e.point("Position", -kWorld, kWorld));
        place(e, "Position", yard.flowerBeds.back(), kFlowerBedSize, yard, house);
    }

    const PlanEntry woods = top.object("Woods", {"Count", "Radius", "Wobble"});
    // The cast cuts off a fraction, so 12.7 gives 12 trees.
    yard.woodsCount = static_cast<int>(woods.number("Count", 0.0f, 200.0f));
    yard.woodsRadius = woods.number("Radius", 0.0f, kWorld);
    yard.woodsWobble = woods.number("Wobble", 0.0f, 50.0f);

    std::vector<json> trees = top.list("Trees", false);
    for (size_t i = 0; i < trees.size(); ++i) {
        const json one{{"Position", trees[i]}};
        const PlanEntry e(one, "tree " + std::to_string(i + 1), {"Position"});
        const glm::vec2 at = e.point("Position", -kWorld, kWorld);
        place(e, "Position", at, glm::vec2(1.0f), yard, house);
        yard.trees.push_back({at.x, 0.0f, at.y});
    }

    const glm::vec2 shed = top.point("Shed", -kWorld, kWorld);
    place(top, "Shed", shed, kShedSize, yard, house);
    yard.shed = {shed.x, 0.0f, shed.y};

    std::vector<json> vans = top.list("Vans", true);
    for (size_t i = 0; i < vans.size(); ++i) {
        const PlanEntry e(vans[i], entryName(vans[i], "van", i), {"Name", "Position", "Yaw"});
        YardVan v = readVan(e, yard, house);
        // Together with readVan's check of the name and the search for missing ones below, this
        // leaves each name of kVanNames in the plan exactly once.
        for (const YardVan& other : yard.vans)
            if (other.name == v.name) e.fail("Name", "is used by another van");
        yard.vans.push_back(std::move(v));
    }
    for (const char* name : kVanNames)
        if (std::none_of(yard.vans.begin(), yard.vans.end(), [&](const YardVan& v) { return v.name == name; }))
            top.fail("Vans", "has no van \"" + std::string(name) + "\", which the game builds");
    return yard;
}

}  // namespace

// The reference points into vans, so it lasts only while the plan lives and its vans stay
// unchanged.
const YardVan& YardPlan::van(std::string_view name) const {
    for (const YardVan& v : vans)
        if (v.name == name) return v;
    return vans.front();  // a plan that was read holds every van; see readPlan
}

std::optional<YardPlan> readYardPlan(const std::string& jsonText, const HousePlan& house, std::string& error) {
    return readPlanText(
        jsonText, "yard.json", [&](const json& doc) { return readPlan(doc, house); }, error);
}

// Built on the first call and kept to the program's end, so the reference stays valid.
const std::string& builtInYardText() {
    static const std::string text =
#include "yard_json.inc"
        ;
    return text;
}

}  // namespace house
