/*
 * Draws a top-down plan of one level and writes it as a PNG. writeLevelMap calls drawLevelPlan,
 * where LevelScene runs the game headless up to the built level, so the plan shows what the game
 * itself sets up. collectPieces sorts the scene's box colliders into kinds, fitPlan derives scale
 * and origin from them, and the drawing functions paint in layers, later ones over earlier ones.
 * fitPlan has to run before anything asks the plan for pixels, and the LevelScene must live until
 * the drawing is done, since the level's records and objects belong to it.
 */
#include "app/level_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "app/command_line.h"
#include "app/game_host.h"
#include "content/levels/level_parts.h"
#include "content/levels/level_table.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/platform/web_url.h"
#include "engine/render/screenshot_command.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"
#include "game/characters/enemy_script.h"
#include "game/core/game_manager.h"
#include "game/level/game_play_handler.h"
#include "game/monetization/ad_settings.h"
#include "game/puzzles/open_door.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A plan shows what stands in a walker's way, from the floor to head height: floor slabs and the
// ground end below the first; lintels over doorways, ceilings and the roof start above the second.
constexpr float kFloorTop = 0.15f, kHeadHeight = 2.0f;
constexpr float kPlanArea = 1180.0f;  // pixels of the square the house and yard are fitted into
constexpr float kMargin = 10.0f;
// Where the legend's text and swatches begin; its white panel starts 10 pixels further left.
constexpr float kLegendLeft = 1210.0f;

// Indexed by the mode number that goes to the game manager: 0 is normal, 1 is hard.
const char* const kModeNames[] = {"normal", "hard"};

bool under(const eng::GameObject& go, const eng::GameObject* root) {
    // An object counts as under itself. A null root matches nothing, so a scene without a yard or
    // a van needs no special case in collectPieces.
    for (const eng::GameObject* at = &go; at; at = at->parent())
        if (at == root) return true;
    return false;
}

const eng::GameObject& topOf(const eng::GameObject& go) {
    const eng::GameObject* at = &go;
    while (at->parent()) at = at->parent();
    return *at;
}

// The box's footprint (its four lower corners as seen from above) and its height range.
struct Footprint {
    std::vector<glm::vec3> corners;
    float bottom = 0.0f, top = 0.0f;
};

Footprint footprintOf(const eng::BoxCollider& box) {
    const glm::mat4 toWorld = box.gameObject().transform().localToWorld();
    const glm::vec3 half = box.size.get() * 0.5f, c = box.center.get();
    Footprint f;
    // The range starts inside out, so that the first corner sets both ends.
    f.bottom = 1e9f, f.top = -1e9f;
    glm::vec3 all[8];
    // The bits of k choose the side on each axis: k = 5 is binary 101, so +x, -y, +z. All eight
    // corners are needed because a tilted box may have its lowest point at any of them.
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 local =
            c + glm::vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z);
        all[k] = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        f.bottom = std::min(f.bottom, all[k].y), f.top = std::max(f.top, all[k].y);
    }
    // The corners of the face spanned by the box's two most level axes, in order round it.
    glm::vec3 ax[3] = {glm::vec3(toWorld[0]), glm::vec3(toWorld[1]), glm::vec3(toWorld[2])};
    // Picks the box axis that points most nearly up or down, so a box lying on its side is still
    // drawn as seen from above. Normalising matters because the matrix columns carry the scale: an
    // axis of length 10 with a vertical share of 0.2 would have a y of 2 and beat a nearly upright
    // axis of length 1.
    int upAxis = 0;
    for (int a = 1; a < 3; ++a)
        if (std::abs(glm::normalize(ax[a]).y) > std::abs(glm::normalize(ax[upAxis]).y)) upAxis = a;
    // The two axes that are left: up axis 0 gives 1 and 2, up axis 1 gives 0 and 2, up axis 2
    // gives 0 and 1.
    const int u = upAxis == 0 ? 1 : 0, v = upAxis == 2 ? 1 : 2;
    auto corner = [&](int su, int sv) {
        // The up axis keeps the centre's value, so the footprint is a cut through the middle of
        // the box.
        glm::vec3 local = c;
        local[u] += su * half[u];
        local[v] += sv * half[v];
        return glm::vec3(toWorld * glm::vec4(local, 1.0f));
    };
    // Going round the face in this order keeps the polygon's sides from crossing.
    f.corners = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
    return f;
}

// Decides the colour and the layer of a piece. Other is painted grey, and Trigger is drawn apart
// from the solid kinds, see-through.
enum class Kind { Wall, Door, Furniture, Yard, Van, Trigger, Other };

struct Piece {
    Kind kind;
    Footprint footprint;
    std::string owner;  // the name a trigger is labelled with
    bool named = true;  // a door's opening zone is not: its leaf shows the door, and the hall's names would overlap
};

// The engine with the game's scenes, at the level's "GamePlay" after its first frame.
class LevelScene {
public:
    // Builds the scene or throws; writeLevelMap turns the exception into an error message. The ad
    // address is cleared before the host starts, and the start sets it again only if the options
    // carry one.
    LevelScene(int level, int mode) {
        options_.headless = true;
        engine_.setHeadless(true);
        eng::Screen::setSize(1280, 720);
        AdMediation::adSettings().configUrl.clear();  // a plan fetches nothing
        host_ = std::make_unique<GameHost>(engine_, options_, nullptr);
        host_->start();
        // The first scene's components start (the game manager with them); a scene change it asks
        // for must land before the level is built, or it would replace it.
        engine_.runFrame(kFrame);
        // At most 600 frames, ten seconds of game time, so a scene change that never lands cannot
        // hang the command.
        for (int i = 0; i < 600 && engine_.scenes().changePending(); ++i) engine_.runFrame(kFrame);
        if (!GameManager::instance) throw std::runtime_error("the game manager did not start");
        // The game manager counts levels from 0, so level 3 of the command line is 2 here. Level
        // and mode have to be chosen before the scene is loaded for them.
        GameManager::instance->LevelSelected = level - 1;
        GameManager::instance->ModeSelected = mode;
        engine_.scenes().loadSceneNow("GamePlay");
        engine_.runFrame(kFrame);
        engine_.runFrame(kFrame);
        if (engine_.scenes().activeSceneName() != "GamePlay" || !handler() || !handler()->currentOrNull())
            throw std::runtime_error("the level scene did not build (now in '" + engine_.scenes().activeSceneName() +
                                     "')");
    }
    ~LevelScene() {
        // The host goes first because it holds references to the engine and the options. The
        // scenes are then unloaded while the engine is still whole.
        host_.reset();
        engine_.scenes().unloadAll();
    }
    eng::Scene& scene() { return *engine_.scenes().activeScene(); }
    // The level's records; its object wakes only once the story's opening has played.
    GamePlayHandler* handler() {
        // Found through its scene object and not through GamePlayHandler::instance, so the records
        // can be read before that object wakes.
        eng::GameObject* go = scene().root(level::kSetUpObject);
        return go ? go->getComponent<GamePlayHandler>() : nullptr;
    }

private:
    // host_ refers to the two members above it, so it has to be declared after them.
    eng::Engine engine_;
    Options options_;
    std::unique_ptr<GameHost> host_;
};

// Lists the boxes that belong on the plan. The kind tests run in order and the first match wins:
// triggers come first wherever they sit, and the door test comes before the owners, or the van's
// door would be painted as part of the van.
std::vector<Piece> collectPieces(eng::Scene& s, const Levels& level) {
    std::vector<const eng::GameObject*> levelThings;
    if (level.ThingsToActive)
        for (const auto& t : *level.ThingsToActive)
            if (t) levelThings.push_back(t.get());
    // The level's own things may still be inactive at this point, so they are taken in all the
    // same; other inactive objects are left out.
    auto levelOwn = [&](const eng::GameObject& go) {
        return std::any_of(levelThings.begin(), levelThings.end(), [&](auto* t) { return under(go, t); });
    };
    const eng::GameObject* house = s.root("House");
    const eng::GameObject* yard = s.root("Yard");
    const eng::GameObject* furniture = s.root("Furniture");
    const eng::GameObject* van = s.root("SausageVan");
    std::vector<Piece> pieces;
    for (const auto& root : s.roots()) {
        std::vector<eng::BoxCollider*> boxes;
        root->getComponentsInChildren(boxes, true);
        for (eng::BoxCollider* box : boxes) {
            const eng::GameObject& go = box->gameObject();
            if (!box->enabled() || !(go.activeInHierarchy() || levelOwn(go))) continue;
            Piece p{Kind::Other, footprintOf(*box), go.name()};
            // Only a box wholly outside the band is dropped: a lintel from 2.1 m to 2.6 m goes, a
            // wall from the floor to 2.6 m stays.
            if (p.footprint.top < kFloorTop || p.footprint.bottom > kHeadHeight) continue;
            if (box->isTrigger) {
                p.kind = Kind::Trigger;
                // A zone with "Trigger" in its name is labelled with the object it belongs to. The
                // climb only moves to a parent that has a parent itself, so it cannot end at a
                // top-level group such as the one for all furniture.
                const eng::GameObject* named = &go;
                while (named->parent() && named->parent()->parent() &&
                       named->name().find("Trigger") != std::string::npos)
                    named = named->parent();
                p.owner = named->name();
                p.named = !go.getComponent<OpenDoor>();
            } else if (go.getComponentInParent<OpenDoor>()) {
                continue;  // drawn from their hinges (drawDoors): most leaves have no collider
            } else if (go.name().find("Door") != std::string::npos) {
                p.kind = Kind::Door;  // a door that does not swing: the van's padlocked one
            } else if (under(go, house)) {
                p.kind = Kind::Wall;
            } else if (under(go, furniture)) {
                p.kind = Kind::Furniture;
            } else if (under(go, van)) {
                p.kind = Kind::Van;
            } else if (under(go, yard)) {
                p.kind = Kind::Yard;
            } else if (go.getComponentInParent<EnemyScript>() || topOf(go).name() == "Player") {
                // Leaves the loop's turn before the piece is stored, so characters do not show up
                // as grey boxes.
                continue;  // the characters have their own markers
            }
            pieces.push_back(std::move(p));
        }
    }
    return pieces;
}

std::vector<glm::vec2> onPlan(const LevelPlan& plan, const std::vector<glm::vec3>& corners) {
    std::vector<glm::vec2> out;
    for (glm::vec3 c : corners) out.push_back(plan.toPixel(c));
    return out;
}

// Sets the scale and origin that toPixel works with. Only walls, yard and van count, so a trigger
// or a stray object far outside cannot shrink the house on the plan.
void fitPlan(LevelPlan& plan, const std::vector<Piece>& pieces) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Piece& p : pieces) {
        if (p.kind != Kind::Wall && p.kind != Kind::Yard && p.kind != Kind::Van) continue;
        for (glm::vec3 c : p.footprint.corners) {
            lo = glm::min(lo, glm::vec2(c.x, c.z));
            hi = glm::max(hi, glm::vec2(c.x, c.z));
        }
    }
    // Without any such piece the range is still inside out. A square of 40 m around the world's
    // origin takes its place, which also keeps the extent above zero for the division.
    if (lo.x > hi.x) lo = glm::vec2(-20.0f), hi = glm::vec2(20.0f);
    const glm::vec2 extent = hi - lo;
    // One scale for both axes keeps the plan free of distortion, and the longer side decides it:
    // 40 m give 1160 / 40 = 29 pixels per metre.
    plan.pixelsPerMetre = (kPlanArea - 2 * kMargin) / std::max(extent.x, extent.y);
    const glm::vec2 centre = (lo + hi) * 0.5f;
    // Half the square, in metres, back from the centre on both axes, so the shorter side is
    // centred too. At 29 pixels per metre that is about 20.3 m.
    plan.origin = centre - glm::vec2(kPlanArea * 0.5f) / plan.pixelsPerMetre;
}

void drawArrow(PlanRaster& r, glm::vec2 from, glm::vec2 to, Rgb c, float thickness) {
    r.line(from, to, c, thickness);
    // The two ends must differ, since a line without length has no direction to normalise. side is
    // that direction turned by a quarter.
    const glm::vec2 d = glm::normalize(to - from), side(-d.y, d.x);
    // The head grows with the line: a thickness of 4 gives 14 pixels, and the tip reaches 8.4
    // pixels past the end point.
    const float head = thickness * 3.5f;
    r.fillPolygon({to + d * head * 0.6f, to - d * head + side * head * 0.7f, to - d * head - side * head * 0.7f}, c);
}

// Every door as it hangs shut: its leaf from the hinge across the doorway, a faint circle of its
// swing and a dot at the hinge. A door the level keeps locked is drawn dark red and says so.
void drawDoors(LevelPlan& plan, eng::Scene& s, const Levels& level) {
    PlanRaster& r = plan.raster;
    std::vector<OpenDoor*> doors;
    for (const auto& root : s.roots()) root->getComponentsInChildren(doors, true);
    for (const OpenDoor* door : doors) {
        // Without a leaf object there is no hinge position to draw from.
        if (!door->Door) continue;
        const eng::GameObject& go = door->gameObject();
        const size_t leaves = go.getComponents<OpenDoor>().size();
        // A single leaf spans the doorway from its hinge post; each of a double door's, half of it.
        const glm::vec3 hinge = door->Door->transform().position(), centre = go.transform().position();
        const glm::vec2 toCentre(centre.x - hinge.x, centre.z - hinge.z);
        // A hinge that sits at the doorway's centre gives no direction for the leaf.
        if (glm::length(toCentre) < 0.01f) continue;
        // From hinge to centre is half a single doorway, so 0.5 m there means a leaf of 1 m. For a
        // double door the same 0.5 m is already the whole leaf.
        const glm::vec2 along = glm::normalize(toCentre) * glm::length(toCentre) * (leaves > 1 ? 1.0f : 2.0f);
        const glm::vec2 h(hinge.x, hinge.z);
        // The flat points hold x and z, so their y is the world's z.
        auto px = [&](glm::vec2 floor) { return plan.toPixel({floor.x, 0.0f, floor.y}); };
        // It takes both the level's flag and the door's tag, so the same door is drawn as a plain
        // one in levels without the flag.
        const bool locked = level.StudyLocked && go.compareTag("LockedDoor");
        const Rgb colour = locked ? kLockedDoorColour : kDoorColour;
        r.line(px(h), px(h + along), colour, 4.0f);
        r.circle(px(h), glm::length(along) * plan.pixelsPerMetre, colour, 1.0f, 0.45f);
        r.fillCircle(px(h), 3.5f, kWallColour);
        if (locked) r.text(px(h + along * 0.5f) + glm::vec2(8.0f, 6.0f), "locked", colour, 13, true);
    }
}

void drawPatrol(LevelPlan& plan, const EnemyScript& enemy) {
    PlanRaster& r = plan.raster;
    std::vector<glm::vec2> loop;
    // Empty waypoints are skipped, and the line then joins the ones on either side of the gap.
    for (const auto& wp : enemy.waypoints)
        if (wp) loop.push_back(plan.toPixel(wp->transform().position()));
    // The first test draws the legs between neighbours, the second adds the way back to the start
    // when there are more than two points. Three points give 0-1, 1-2 and 2-0, two give just 0-1,
    // and one or none gives no line. Writing i + 1 also avoids size() - 1, which would wrap round
    // on an empty loop.
    for (size_t i = 0; i + 1 < loop.size() || (loop.size() > 2 && i < loop.size()); ++i)
        r.line(loop[i], loop[(i + 1) % loop.size()], kPatrolColour, 2.0f, 0.8f);
    for (glm::vec2 p : loop) r.fillCircle(p, 4.0f, kPatrolColour);
    const glm::vec2 at = plan.toPixel(enemy.gameObject().transform().position());
    // The catching distance is in metres, so the circle is true to the scale of the plan.
    r.fillCircle(at, enemy.MaxCatchingDis * plan.pixelsPerMetre, kPatrolColour, 0.06f);
    r.circle(at, enemy.MaxCatchingDis * plan.pixelsPerMetre, kPatrolColour, 2.0f, 0.7f);
    r.fillCircle(at, 8.0f, kPatrolColour);
    r.text(at + glm::vec2(10.0f, -8.0f), enemy.gameObject().name(), kPatrolColour, 14, true);
}

void drawScaleBar(LevelPlan& plan) {
    PlanRaster& r = plan.raster;
    // Five metres if they take more than 80 pixels, that is above 16 pixels per metre; otherwise
    // ten, so the bar does not get too short to read.
    const float metres = plan.pixelsPerMetre * 5.0f > 80.0f ? 5.0f : 10.0f;
    const glm::vec2 start(kMargin + 10.0f, kPlanHeight - 30.0f);
    const float length = metres * plan.pixelsPerMetre;
    r.fillPolygon({start, start + glm::vec2(length, 0), start + glm::vec2(length, 8), start + glm::vec2(0, 8)},
                  kWallColour);
    // One tick per metre, with taller ones at 0, 5 and 10.
    for (int m = 0; m <= static_cast<int>(metres); ++m) {
        const float x = start.x + m * plan.pixelsPerMetre;
        r.line({x, start.y - (m % 5 == 0 ? 8.0f : 4.0f)}, {x, start.y}, kWallColour, 1.5f);
    }
    char label[32];
    std::snprintf(label, sizeof label, "%d m", static_cast<int>(metres));
    r.text(start + glm::vec2(length + 10.0f, -6.0f), label, kWallColour, 16, true);
}

void drawLegend(LevelPlan& plan, int level, int mode) {
    PlanRaster& r = plan.raster;
    // The white panel covers whatever of the plan reaches past its square, such as long labels or
    // sight circles. This is why the legend is drawn after everything else.
    r.fillPolygon({{kLegendLeft - 10, 0}, {kPlanWidth, 0}, {kPlanWidth, kPlanHeight}, {kLegendLeft - 10, kPlanHeight}},
                  Rgb{255, 255, 255});
    r.line({kLegendLeft - 10, 0}, {kLegendLeft - 10, kPlanHeight}, kWallColour, 2.0f);
    char title[64];
    std::snprintf(title, sizeof title, "Level %d, %s", level, kModeNames[mode]);
    r.text({kLegendLeft, 24}, title, kWallColour, 30, true);
    r.text({kLegendLeft, 64}, "Top-down plan, north up", kWallColour, 16);
    struct Entry {
        const char* label;
        // Gets the top left corner of its row and draws its sample to the left of the label, which
        // starts 40 pixels in.
        std::function<void(glm::vec2)> swatch;
    };
    auto box = [&](Rgb c) {
        // The colour is captured by value because the returned function outlives this call; the
        // raster reference stays good for the whole of drawLegend.
        return [&r, c](glm::vec2 p) {
            r.fillPolygon({p + glm::vec2(0, 2), p + glm::vec2(28, 2), p + glm::vec2(28, 18), p + glm::vec2(0, 18)}, c);
        };
    };
    const Entry entries[] = {
        {"Wall", box(kWallColour)},
        {"Door, its hinge and swing",
         [&](glm::vec2 p) {
             r.fillPolygon({p + glm::vec2(0, 8), p + glm::vec2(28, 8), p + glm::vec2(28, 13), p + glm::vec2(0, 13)},
                           kDoorColour);
             r.fillCircle(p + glm::vec2(2, 10), 3.5f, kWallColour);
         }},
        {"Locked door",
         [&](glm::vec2 p) {
             r.fillPolygon({p + glm::vec2(0, 8), p + glm::vec2(28, 8), p + glm::vec2(28, 13), p + glm::vec2(0, 13)},
                           kLockedDoorColour);
             r.fillCircle(p + glm::vec2(2, 10), 3.5f, kWallColour);
         }},
        {"Furniture", box(kFurnitureColour)},
        {"Yard: fence, trees, shed", box(kYardColour)},
        {"Search spot / trigger box",
         [&](glm::vec2 p) {
             r.outlinePolygon({p + glm::vec2(1, 2), p + glm::vec2(27, 2), p + glm::vec2(27, 18), p + glm::vec2(1, 18)},
                              kTriggerColour, 2.0f);
         }},
        {"Spawn and facing",
         [&](glm::vec2 p) {
             r.fillCircle(p + glm::vec2(8, 10), 7.0f, kSpawnColour);
             drawArrow(r, p + glm::vec2(8, 10), p + glm::vec2(26, 10), kSpawnColour, 2.5f);
         }},
        {"Monster, patrol loop",
         [&](glm::vec2 p) {
             r.line(p + glm::vec2(0, 10), p + glm::vec2(28, 10), kPatrolColour, 2.0f);
             r.fillCircle(p + glm::vec2(14, 10), 6.0f, kPatrolColour);
         }},
        {"Monster's sight range",
         [&](glm::vec2 p) { r.circle(p + glm::vec2(14, 10), 9.0f, kPatrolColour, 2.0f, 0.7f); }},
        {"Goal", [&](glm::vec2 p) { r.fillCircle(p + glm::vec2(14, 10), 8.0f, kGoalColour); }},
        {"Van", [&](glm::vec2 p) { r.fillCircle(p + glm::vec2(14, 10), 8.0f, kVanColour); }},
    };
    glm::vec2 at(kLegendLeft, 110);
    for (const Entry& e : entries) {
        e.swatch(at);
        r.text(at + glm::vec2(40, 0), e.label, kWallColour, 17);
        at.y += 34;
    }
}

}  // namespace

// Reads "7" or "7,hard", with normal as the mode when there is no comma. On bad input it fills
// error and returns nothing.
std::optional<MapRequest> parseMapTarget(const std::string& typed, std::string& error) {
    const size_t comma = typed.find(',');
    // Without a comma find gives npos, and substr then takes the whole text.
    const std::string levelText = typed.substr(0, comma);
    const std::string modeText = comma == std::string::npos ? "normal" : typed.substr(comma + 1);
    MapRequest request;
    // Digits only, and no more than three, so that stoi can neither throw nor overflow. "007"
    // passes and means 7, while "-1" and "+1" are turned down.
    bool ok = !levelText.empty() && levelText.size() <= 3 &&
              std::all_of(levelText.begin(), levelText.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (ok) request.level = std::stoi(levelText);
    if (!ok || request.level < 1 || request.level > level::kLevelCount) {
        error = "--map needs a level from 1 to " + std::to_string(level::kLevelCount) + ", not '" +
                eng::printableForLog(levelText, 80) + "'";
        return std::nullopt;
    }
    // The mode must match exactly, in lower case. "3," has an empty mode and ends in the error
    // below.
    if (modeText == kModeNames[0] || modeText == kModeNames[1]) {
        request.mode = modeText == kModeNames[1] ? 1 : 0;
        return request;
    }
    error = "--map needs the mode normal or hard after the comma, not '" + eng::printableForLog(modeText, 80) + "'";
    return std::nullopt;
}

// Throws if the scene does not build. The spawn and van positions are copied into the plan, so
// they remain of use after the scene is gone.
LevelPlan drawLevelPlan(int level, int mode) {
    LevelScene built(level, mode);
    eng::Scene& s = built.scene();
    LevelPlan plan;
    Levels& current = *built.handler()->currentOrNull();
    const std::vector<Piece> pieces = collectPieces(s, current);
    fitPlan(plan, pieces);
    PlanRaster& r = plan.raster;

    // From the bottom layer to the top: walls come after furniture so that a cupboard cannot hide
    // one, and doors come after the walls they sit in. Triggers are missing here because they
    // follow as see-through boxes.
    const Kind solidOrder[] = {Kind::Yard, Kind::Other, Kind::Furniture, Kind::Van, Kind::Wall, Kind::Door};
    for (Kind k : solidOrder)
        for (const Piece& p : pieces)
            if (p.kind == k)
                r.fillPolygon(onPlan(plan, p.footprint.corners),
                              k == Kind::Wall        ? kWallColour
                              : k == Kind::Door      ? kDoorColour
                              : k == Kind::Furniture ? kFurnitureColour
                              : k == Kind::Van       ? kVanColour
                              : k == Kind::Yard      ? kYardColour
                                                     : Rgb{170, 170, 170},
                              k == Kind::Van ? 0.5f : 1.0f);
    // Walls are thin at this scale: an outline keeps them a few pixels wide.
    for (const Piece& p : pieces)
        if (p.kind == Kind::Wall) r.outlinePolygon(onPlan(plan, p.footprint.corners), kWallColour, 2.0f);
    // The weak fill leaves the furniture below readable, and the outline shows where the box ends.
    for (const Piece& p : pieces)
        if (p.kind == Kind::Trigger) {
            const auto box = onPlan(plan, p.footprint.corners);
            r.fillPolygon(box, kTriggerColour, 0.15f);
            r.outlinePolygon(box, kTriggerColour, 2.0f);
        }
    drawDoors(plan, s, current);  // over the doorways' trigger boxes, under the names
    for (const Piece& p : pieces)
        if (p.kind == Kind::Trigger && p.named) {
            // The label goes by the mean of the four corners, each adding a quarter.
            glm::vec2 centre(0.0f);
            for (glm::vec2 c : onPlan(plan, p.footprint.corners)) centre += c * 0.25f;
            r.text(centre + glm::vec2(-20.0f, -6.0f), p.owner, Rgb{120, 88, 0}, 11);
        }

    for (const auto& enemy : current.Sausages)
        if (enemy)
            if (auto* script = enemy->getComponent<EnemyScript>()) drawPatrol(plan, *script);

    if (const eng::GameObject* goals = s.root("Goals"))
        for (const auto& goal : goals->children()) {
            const bool levels =
                current.ThingsToActive && std::any_of(current.ThingsToActive->begin(), current.ThingsToActive->end(),
                                                      [&](const auto& t) { return t.get() == goal.get(); });
            // The level's own goal is shown even while it is inactive; any other goal only if it
            // is active in the scene.
            if (!levels && !goal->activeInHierarchy()) continue;
            const glm::vec2 at = plan.toPixel(goal->transform().position());
            r.fillCircle(at, 11.0f, kGoalColour);
            r.text(at + glm::vec2(14.0f, -9.0f), "Goal " + goal->name(), kGoalColour, 16, true);
        }

    if (const eng::GameObject* van = s.root("SausageVan")) {
        plan.van = van->transform().position();
        plan.hasVan = true;
        const glm::vec2 at = plan.toPixel(plan.van);
        r.fillCircle(at, 11.0f, kVanColour);
        r.text(at + glm::vec2(14.0f, -9.0f), "Van", kVanColour, 16, true);
    }

    if (current.PlayerPos) {
        const eng::Transform& spawn = current.PlayerPos->transform();
        plan.spawn = spawn.position();
        const glm::vec2 at = plan.toPixel(plan.spawn);
        // The arrow spans two metres of the world in the direction the player faces, so its length
        // follows the plan's scale.
        const glm::vec3 ahead = plan.spawn + spawn.forward() * 2.0f;
        drawArrow(r, at, plan.toPixel(ahead), kSpawnColour, 4.0f);
        r.fillCircle(at, 11.0f, kSpawnColour);
        r.text(at + glm::vec2(14.0f, 6.0f), "Spawn", kSpawnColour, 16, true);
    }

    drawScaleBar(plan);
    drawLegend(plan, level, mode);
    return plan;
}

// Returns 0 when the picture is written and 1 when building or writing fails, with the reason on
// standard error.
int writeLevelMap(const MapRequest& request) {
    eng::Log::setEchoToStderr(false);  // the game's log while the scene builds is not the command's output
    // Remembers where the log stood, so that only lines added while the scene builds are searched
    // below.
    const size_t logBefore = eng::Log::lines().size();
    std::optional<LevelPlan> plan;
    std::string error;
    try {
        // If the drawing throws, plan stays empty, and that is what tells failure from success
        // further down.
        plan.emplace(drawLevelPlan(request.level, request.mode));
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Placed after the try block, so the echo comes back after a failed build as well.
    eng::Log::setEchoToStderr(true);
    // A designer's file that was passed over is not on the plan, and a built-in place their house
    // stands in the way of is drawn all the same: say so, as the game's log would.
    const std::vector<std::string> lines = eng::Log::lines();
    // The messages are recognised by their wording, so these phrases must change together with the
    // texts they look for. This comes before the test for a plan, so the notes appear even when
    // the build failed.
    for (size_t i = logBefore; i < lines.size(); ++i)
        if (lines[i].find("; the built-in ") != std::string::npos ||
            lines[i].find(", played all the same)") != std::string::npos)
            std::fprintf(stderr, "banger-rescue: --map: %s\n", lines[i].c_str());
    if (!plan) {
        std::fprintf(stderr, "banger-rescue: --map: %s\n", error.c_str());
        return 1;
    }
    // The error text is shared with the failed build above, but that case has already returned by
    // now.
    if (!eng::writePng(plan->raster.image(), request.path, error)) {
        std::fprintf(stderr, "banger-rescue: --map: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
