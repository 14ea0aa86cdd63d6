/*
 * Two script commands that make a seeded random choice and then act on it through the means other
 * commands use. wander draws a reachable point of the navigation mesh, puts a temporary object
 * there and lets the goto command walk to it. press-any gathers the buttons that can be pressed in
 * the current layout, picks one and taps its centre. Each call starts its own generator from its
 * seed, so no random state passes from one command to the next.
 */
#include "app/explore_commands.h"

#include <DetourNavMeshQuery.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "engine/controls/first_person_controller.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"

namespace app {
namespace {

using eng::CommandResult;
using Args = std::vector<std::string>;

constexpr int kDraws = 32;             // places drawn before giving up on a reachable one
constexpr float kReachedSlack = 0.5f;  // metres: a path ending this close reaches the place
constexpr float kShortestWalk = 2.0f;  // metres: nearer places are no walk at all
constexpr const char* kTargetName = "WanderTarget";

// Reading into an unsigned refuses a minus sign, and the end test refuses trailing text, so "-1"
// and "7x" both fail.
bool parseSeed(const std::string& word, unsigned& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// Detour draws through a plain function; the generator of the draw under way.
std::mt19937* drawing = nullptr;
// `drawing` must point at a generator whenever this runs; drawPlace sets it before its draws and
// clears it after them.
float drawUnit() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(*drawing); }

// Height is left out: from (0, 0, 0) to (3, 9, 4) is 5.
float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A place of the mesh the player can walk to from `from`; false when no draw found one.
bool drawPlace(const eng::NavMesh& nav, glm::vec3 from, std::mt19937& random, glm::vec3& place) {
    drawing = &random;
    bool found = false;
    for (int i = 0; i < kDraws && !found; ++i) {
        dtPolyRef ref = 0;
        glm::vec3 p;
        // Detour writes three floats through the pointer to p.x, filling the whole vector. A
        // failed draw uses up one of the kDraws tries.
        if (dtStatusFailed(nav.query()->findRandomPoint(&nav.filter(), drawUnit, &ref, &p.x)) || !ref) continue;
        if (flatDistance(p, from) < kShortestWalk) continue;
        const std::vector<glm::vec3> path = nav.findPath(from, p);
        // A path that is not empty may still stop short of the place, so its last point is
        // compared with it. `place` is written only after this test.
        if (path.empty() || flatDistance(path.back(), p) > kReachedSlack) continue;
        place = p;
        found = true;
    }
    drawing = nullptr;
    return found;
}

CommandResult wander(const Args& a, eng::AutomationHost& host) {
    unsigned seed = 0;
    if (a.empty() || a.size() > 2 || !parseSeed(a[0], seed))
        return CommandResult::failure("usage: wander SEED [TIMEOUT]");
    eng::Engine& e = eng::engine();
    eng::FirstPersonController* player = eng::FirstPersonController::current();
    eng::Scene* scene = e.scenes().activeScene();
    eng::NavMesh* nav = eng::NavMesh::current();
    const eng::ScriptCommand* walk = e.automation().command("goto");
    if (!walk) return CommandResult::failure("there is no goto to walk with");
    if (!player || !scene)
        return CommandResult::failure(
            "no player in control to walk (none in this scene, or the game has taken control "
            "away, as in a cutscene)");
    if (!nav) return CommandResult::failure("there is no navigation mesh to draw a place from");
    std::mt19937 random(seed);
    glm::vec3 place;
    const glm::vec3 from = player->gameObject().transform().position();
    if (!drawPlace(*nav, from, random, place)) {
        eng::log("wander: no place reachable from here was drawn");
        return CommandResult::success();
    }
    // goto is given its destination by name, so the place needs an object in the scene to carry
    // that name.
    eng::GameObject& target = scene->create(kTargetName);
    target.transform().setPosition(place);
    Args walkArgs{kTargetName};
    // The time-out is handed on as text; reading it is left to goto.
    if (a.size() == 2) walkArgs.push_back(a[1]);
    CommandResult r = (*walk)(walkArgs, host);
    // The marker goes whether the walk succeeded or failed, so the next wander does not find an
    // old one under the same name.
    eng::destroy(&target);
    return r;
}

CommandResult pressAny(const Args& a, eng::AutomationHost& host) {
    unsigned seed = 0;
    if (a.empty() || !parseSeed(a[0], seed)) return CommandResult::failure("usage: press-any SEED [SKIP...]");
    eng::UiSystem* ui = eng::engine().subsystem<eng::UiSystem>();
    if (!ui) return CommandResult::failure("no UI system is running");
    const eng::UiTree& tree = ui->layoutNow();
    std::vector<eng::Button*> up;
    for (const eng::UiNode& n : tree.nodes()) {
        if (!n.button || !eng::UiAutomation::pressable(tree, *n.button)) continue;
        bool skip = false;
        // A SKIP word matches at the start of the binding only; an empty word matches every
        // binding.
        for (size_t i = 1; i < a.size() && !skip; ++i) skip = n.button->binding().rfind(a[i], 0) == 0;
        if (!skip) up.push_back(n.button);
    }
    if (up.empty()) {
        eng::log("press-any: no button is up");
        return CommandResult::success();
    }
    std::mt19937 random(seed);
    // Both bounds are inclusive, hence size() - 1; with an empty list that would wrap round, which
    // the return above prevents.
    eng::Button* chosen = up[std::uniform_int_distribution<size_t>(0, up.size() - 1)(random)];
    const eng::UiNode* node = tree.nodeOf(chosen->gameObject());
    // The rectangle's centre is in the node's own frame, while the tap needs window coordinates.
    const glm::vec2 centre = eng::UiLayout::apply(node->frame.toWindow, node->frame.rect.center());
    eng::log("press-any: " + chosen->gameObject().path() + " (" + chosen->binding() + ")");
    eng::UiAutomation::tapAt(*ui, centre, host);
    return CommandResult::success();
}

}  // namespace

void registerExploreCommands(eng::Automation& automation) {
    // wander looks goto up when it runs, so goto may be registered after these.
    automation.registerCommand("wander", wander);
    automation.registerCommand("press-any", pressAny);
}

}  // namespace app
