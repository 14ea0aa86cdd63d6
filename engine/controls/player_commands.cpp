#include "engine/controls/player_commands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/controls/first_person_controller.h"
#include "engine/controls/line_of_sight.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"

namespace eng {
namespace {

constexpr double kDefaultTimeout = 60.0;
constexpr float kReachDistance = 1.0f;  // goto without a volume: this close on the ground plane
constexpr float kCornerReached = 0.3f;  // a path corner counts as passed this close
constexpr double kRepathSeconds = 0.5;  // the path is found again this often (the goal may move)

// Drops the height; the result's y holds world z.
glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

// The centre of what the object is: its colliders (solid ones first), else its position.
glm::vec3 centreOf(const GameObject& go) {
    // An enabled trigger is kept only until an enabled solid collider turns up. A solid pick is
    // not replaced, so the first solid one in component order wins.
    const Collider* pick = nullptr;
    for (auto* c : go.getComponents<Collider>())
        if (c->enabled() && (!pick || (pick->isTrigger && !c->isTrigger))) pick = c;
    return pick ? pick->worldCenter() : go.transform().position();
}

// The object's trigger volumes: its own, else those of the objects below it.
void volumesOf(GameObject& go, PhysicsWorld& physics, std::vector<Ref<GameObject>>& out, bool top = true) {
    // Cuts off the whole branch, so triggers below an inactive object are not gathered.
    if (!go.activeInHierarchy()) return;
    if (physics.hasTrigger(go)) {
        out.emplace_back(&go);
        // The named object's own trigger hides those below it. Under a descendant with a trigger
        // the search goes on, so nested volumes are gathered too, parent before child.
        if (top) return;
    }
    for (auto& ch : go.children()) volumesOf(*ch, physics, out, false);
}

// Where goto heads: the first volume's centre, else the object's position.
glm::vec3 goalOf(const GameObject& go, const std::vector<Ref<GameObject>>& volumes) {
    // A volume may have been destroyed since it was gathered, so each handle is tested.
    for (auto& v : volumes)
        if (v)
            for (auto* c : v->getComponents<Collider>())
                if (c->enabled() && c->isTrigger) return c->worldCenter();
    return go.transform().position();
}

// Where goto leads so the player sees what it walks to: a floor point of the mesh (inside one of
// the thing's volumes, when it has them; else round it) from which the thing is in plain sight at
// the player's eye height and which the player can reach.
constexpr float kStandGrid = 0.3f;     // metres between the points tried
constexpr float kStandRound = 3.0f;    // how far round a thing without a volume they are tried
constexpr float kStandOnMesh = 0.3f;   // how far a point may be moved onto the mesh
constexpr size_t kStandsChecked = 80;  // the nearest this many are tried, at most

void addBoxStands(const BoxCollider& box, const NavMesh& nav, std::vector<glm::vec3>& out) {
    const Transform& t = box.gameObject().transform();
    const glm::vec3 c = box.center, half = glm::vec3(box.size) * 0.5f;
    for (float x = -half.x; x <= half.x; x += kStandGrid)
        for (float z = -half.z; z <= half.z; z += kStandGrid) {
            glm::vec3 onMesh;
            if (!nav.samplePosition(t.transformPoint(c + glm::vec3(x, -half.y, z)), kStandOnMesh, onMesh)) continue;
            const glm::vec3 local = t.inverseTransformPoint(onMesh) - c;
            if (std::abs(local.x) <= half.x && std::abs(local.z) <= half.z) out.push_back(onMesh);
        }
}

std::optional<glm::vec3> sightedStand(const GameObject& target, const std::vector<Ref<GameObject>>& volumes,
                                      const GameObject& player, const NavMesh& nav) {
    std::vector<glm::vec3> stands;
    for (const auto& v : volumes)
        if (v)
            for (const BoxCollider* box : v->getComponents<BoxCollider>())
                if (box->enabled() && box->isTrigger) addBoxStands(*box, nav, stands);
    const glm::vec3 seen = sightPoint(target);
    if (volumes.empty()) {
        // On the floor the player walks (the thing may stand on furniture).
        const glm::vec3 at{target.transform().position().x, player.transform().position().y,
                           target.transform().position().z};
        for (float x = -kStandRound; x <= kStandRound; x += kStandGrid)
            for (float z = -kStandRound; z <= kStandRound; z += kStandGrid) {
                glm::vec3 onMesh;
                if (x * x + z * z <= kStandRound * kStandRound &&
                    nav.samplePosition(at + glm::vec3(x, 0.0f, z), kStandOnMesh, onMesh))
                    stands.push_back(onMesh);
            }
    }
    // Nearest where goto has always headed (the volume's centre, else the thing), so the way there
    // stays the same wherever that was in sight already.
    const glm::vec3 aim = goalOf(target, volumes);
    std::sort(stands.begin(), stands.end(),
              [&](glm::vec3 a, glm::vec3 b) { return glm::length(flat(a - aim)) < glm::length(flat(b - aim)); });
    const float eye = eyeHeightOf(player);
    const glm::vec3 from = player.transform().position();
    for (size_t i = 0; i < stands.size() && i < kStandsChecked; ++i) {
        const glm::vec3 p = stands[i];
        if (!inPlainSight(p + glm::vec3(0.0f, eye, 0.0f), seen, {&holderOf(target), &player})) continue;
        const std::vector<glm::vec3> way = nav.findPath(from, p);
        if (!way.empty() && glm::length(flat(way.back() - p)) < kCornerReached) return p;
    }
    return std::nullopt;
}

// A whole word as a finite number; nullopt for "12abc", "nan", "" and the like.
std::optional<float> parseNumber(const std::string& word) {
    if (word.empty()) return std::nullopt;
    // strtof reports overflow through errno but does not clear an older error, which would
    // otherwise reject a good word.
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    // For "1e99" errno is set, for "inf" the finite test fails, and for "5x" end stops short of
    // the word's end.
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Why no controller takes input now: a player that the game has switched off (its object
// inactive or the controller disabled, as in a cutscene) is told apart from no player at all.
std::string noPlayerReason() {
    // The argument true takes in inactive objects, which are the ones to report here.
    for (FirstPersonController* c : engine().findObjectsOfType<FirstPersonController>(true)) {
        if (!c->gameObject().activeInHierarchy())
            return "the player " + c->gameObject().name() +
                   " is inactive, so it has no control now (the game took it away, as in a cutscene)";
        if (!c->enabled())
            return "the player " + c->gameObject().name() +
                   "'s controller is switched off, so it has no control now (as in a cutscene)";
    }
    // Empty tells the caller to use its own message.
    return "";
}

// A game paused (its pause panel, a level's end) lets no one walk: time hardly moves.
bool gamePaused() { return engine().time().timeScale < 1e-3f; }

std::string pausedReason() {
    std::ostringstream why;
    why << "the game is paused (time scale " << engine().time().timeScale
        << "), so the player cannot walk; resume it first";
    return why.str();
}

CommandResult lookCommand(const std::vector<std::string>& args, AutomationHost&) {
    if (args.size() != 2) return CommandResult::failure("usage: look YAW PITCH (degrees)");
    const auto yaw = parseNumber(args[0]);
    const auto pitch = parseNumber(args[1]);
    if (!yaw || !pitch)
        return CommandResult::failure("YAW and PITCH must be numbers of degrees, got '" + args[0] + "' '" + args[1] +
                                      "'");
    FirstPersonController* fpc = FirstPersonController::current();
    if (!fpc) {
        const std::string why = noPlayerReason();
        return CommandResult::failure(why.empty() ? "no active first-person controller" : why);
    }
    fpc->turn(*yaw, *pitch);
    return CommandResult::success();
}

CommandResult gotoCommand(const std::vector<std::string>& args, AutomationHost& host) {
    if (args.empty() || args.size() > 2) return CommandResult::failure("usage: goto NAME [TIMEOUT]");
    const std::string& name = args[0];
    double timeout = kDefaultTimeout;
    if (args.size() == 2)
        if (std::string why = readScriptSeconds(args[1], false, timeout); !why.empty())
            return CommandResult::failure("time-out " + why);
    Engine& e = engine();
    Ref<GameObject> target(e.find(name));
    if (!target) return CommandResult::failure("no active object named " + name);
    FirstPersonController* fpc = FirstPersonController::current();
    if (!fpc) {
        const std::string why = noPlayerReason();
        return CommandResult::failure(why.empty() ? "there is no player to walk" : why);
    }
    InputSystem* input = InputSystem::find();
    if (!input) return CommandResult::failure("there is no input system to walk with");
    if (gamePaused()) return CommandResult::failure(pausedReason());
    Ref<GameObject> player(&fpc->gameObject());
    PhysicsWorld* physics = PhysicsWorld::find();
    std::vector<Ref<GameObject>> volumes;
    if (physics) volumesOf(*target, *physics, volumes);
    const bool byVolume = !volumes.empty();

    // Where to stand to see it; where it stood when that was chosen (it may move).
    std::optional<glm::vec3> stand;
    glm::vec3 standFor{0.0f};
    auto chooseStand = [&] {
        standFor = target->transform().position();
        NavMesh* nav = NavMesh::current();
        stand = nav ? sightedStand(*target, volumes, *player, *nav) : std::nullopt;
    };
    chooseStand();
    auto inSight = [&] {
        return !stand || inPlainSight(eyeOf(*player), sightPoint(*target), {&holderOf(*target), player.get()});
    };

    std::vector<glm::vec3> path;
    size_t next = 0;
    double pathTime = -1.0;
    auto arrived = [&] {
        if (!target || !player) return false;
        if (byVolume) {
            for (auto& v : volumes)
                if (v && physics->isInsideTrigger(*v, *player)) return inSight();
            return false;
        }
        const glm::vec3 pos = player->transform().position();
        if (glm::length(flat(target->transform().position() - pos)) <= kReachDistance && inSight()) return true;
        return stand && glm::length(flat(*stand - pos)) < kCornerReached && inSight();
    };
    auto steer = [&] {
        const glm::vec3 pos = player->transform().position();
        if (glm::length(target->transform().position() - standFor) > kReachDistance) chooseStand();
        const glm::vec3 goal = stand ? *stand : goalOf(*target, volumes);
        if (NavMesh* nav = NavMesh::current(); nav && (pathTime < 0 || e.time().time - pathTime >= kRepathSeconds)) {
            path = nav->findPath(pos, goal);
            next = 0;
            pathTime = e.time().time;
        }
        while (next < path.size() && glm::length(flat(path[next] - pos)) < kCornerReached) ++next;
        // Past the path's end (the goal may stand off the mesh, on furniture): straight at it.
        const glm::vec3 aim = next < path.size() ? path[next] : goal;
        glm::vec2 dir = flat(aim - pos);
        if (glm::length(dir) < 1e-3f) {
            input->setVirtualMove({0, 0});
            return;
        }
        dir = glm::normalize(dir);
        // In the body's frame: x to the right, y forward.
        const glm::vec2 right = flat(player->transform().right()), forward = flat(player->transform().forward());
        glm::vec2 move(glm::dot(dir, right), glm::dot(dir, forward));
        if (glm::length(move) > 1e-4f) move = glm::normalize(move);
        input->setVirtualMove(move);
    };
    const bool ok = host.runUntil(
        [&] {
            if (!target || !player || !player->activeInHierarchy()) return true;  // checked below
            if (arrived() || gamePaused()) return true;
            steer();
            return false;
        },
        timeout);
    input->setVirtualMove({0, 0});
    if (!target) return CommandResult::failure(name + " was destroyed on the way");
    if (!player || !player->activeInHierarchy()) {
        const std::string why = noPlayerReason();
        return CommandResult::failure("the player went away before it got to " + name +
                                      (why.empty() ? "" : ": " + why));
    }
    if (!arrived() && gamePaused()) return CommandResult::failure("on the way to " + name + ": " + pausedReason());
    if (!ok || !arrived()) {
        std::string how = byVolume ? "inside the trigger volume of " : "within 1 unit of ";
        return CommandResult::failure("did not get " + how + name + " within " +
                                      std::to_string(static_cast<int>(std::ceil(timeout))) + " s");
    }
    return CommandResult::success();
}

CommandResult aimCommand(const std::vector<std::string>& args, AutomationHost&) {
    if (args.size() != 1) return CommandResult::failure("usage: aim NAME");
    // A plain pointer is enough, as no frame runs between the lookup and the use.
    GameObject* target = engine().find(args[0]);
    if (!target) return CommandResult::failure("no active object named " + args[0]);
    FirstPersonController* fpc = FirstPersonController::current();
    if (!fpc) {
        const std::string why = noPlayerReason();
        return CommandResult::failure(why.empty() ? "there is no player view to turn" : why);
    }
    fpc->lookAt(centreOf(*target));
    return CommandResult::success();
}

}  // namespace

void registerPlayerCommands(Automation& automation) {
    automation.registerCommand("look", lookCommand);
    automation.registerCommand("goto", gotoCommand);
    automation.registerCommand("aim", aimCommand);
}

}  // namespace eng
