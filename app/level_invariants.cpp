/*
 * Watches the running level and reports broken rules to the InvariantLog. afterFrame notices a new
 * GamePlayHandler and calls begin, which builds a Level record of the entry, the thing to reach
 * and the house walls, and listens to the buttons whose presses count as a shot or a use. The
 * checks then compare the live scene with that record. Those for the goal, the fair start and
 * being stuck also keep their timers and latches in it, while those for walls and HUD only read
 * it.
 */
#include "app/level_invariants.h"

#include <cmath>
#include <cstdio>

#include "app/invariant_log.h"
#include "content/levels/level_table.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_tree.h"
#include "game/characters/enemy_script.h"
#include "game/level/game_play_handler.h"
#include "game/level/marker_handler.h"
#include "game/level/ui_manager.h"
#include "game/puzzles/interactables.h"
#include "game/puzzles/lock_system.h"
#include "game/puzzles/player_manager.h"

namespace app {
namespace {

using level::WinCondition;

constexpr int kFriends = 5;
constexpr float kWallInset = 0.02f;  // metres: a line grazing a wall's face does not cross it
constexpr float kNearThing = 0.1f;   // metres: the end of the line at the thing itself

std::string metres(glm::vec3 p) {
    char s[64];
    std::snprintf(s, sizeof s, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return s;
}

bool under(const eng::GameObject& go, const eng::GameObject* root) {
    // The walk starts at the object itself, so an object counts as under itself. A null root
    // matches nothing.
    for (const eng::GameObject* at = &go; at; at = at->parent())
        if (at == root) return true;
    return false;
}

bool active(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }

// Where a thing is: the centre of its own solid collider, else its position.
glm::vec3 centreOf(const eng::GameObject& go) {
    // With several solid colliders the first enabled one decides.
    for (auto* c : go.getComponents<eng::Collider>())
        if (c->enabled() && !c->isTrigger) return c->worldCenter();
    return go.transform().position();
}

// Whether the segment from `a` to `b` passes through the box (shrunk by kWallInset).
bool crosses(const eng::BoxCollider& box, glm::vec3 a, glm::vec3 b) {
    // In the box's own space even a turned wall is aligned with the axes, so one slab test per
    // axis is enough.
    const glm::mat4 toLocal = box.gameObject().transform().worldToLocal();
    const glm::vec3 la = glm::vec3(toLocal * glm::vec4(a, 1.0f)), lb = glm::vec3(toLocal * glm::vec4(b, 1.0f));
    const glm::vec3 scale = box.gameObject().transform().lossyScale();
    // The inset is in world metres, so each axis divides it by its scale: at scale 4 the 0.02 m
    // become 0.005 local units. The lower bound of 1e-4 avoids a division by zero.
    const glm::vec3 half = glm::vec3(box.size.get()) * 0.5f - kWallInset / glm::max(glm::abs(scale), glm::vec3(1e-4f));
    const glm::vec3 lo = box.center.get() - half, hi = box.center.get() + half;
    // t0 to t1 is the part of the segment inside every slab tested so far, as fractions of its
    // length. If x allows 0.2 to 0.6 and z starts at 0.7, t0 passes t1 and the segment misses the
    // box.
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = lb - la;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab has no crossing points to divide for: it is outside all
        // along, or this axis sets no limit.
        if (std::abs(d[i]) < 1e-7f) {
            if (la[i] < lo[i] || la[i] > hi[i]) return false;
            continue;
        }
        float u = (lo[i] - la[i]) / d[i], v = (hi[i] - la[i]) / d[i];
        // A segment running towards the negative side meets the high face first.
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// The thing a world button is for: a search spot's furniture, the van, the friend at its doors, the
// usable thing in sight. Null for the buttons of the HUD itself (pause, hint, the keypad's keys).
eng::GameObject* thingOf(const eng::Button& button, const eng::UiTree& tree) {
    eng::Component* target = button.target();
    if (!target) return nullptr;
    // One LockSystem serves several buttons, so the operation decides which thing is meant.
    if (auto* lock = dynamic_cast<LockSystem*>(target)) {
        if (button.operation() == "ActiveFriend") return lock->HotDog.get();
        if (button.operation() == "OpenPinPanel") return &lock->gameObject();
        return nullptr;
    }
    if (auto* hands = dynamic_cast<PlayerManager*>(target)) {
        eng::GameObject* seen = hands->Pickable.get();
        // Pickable can also be something without Interactables, so the component is asked for
        // before the thing counts.
        return button.operation() == "OnInteractableButton" && seen && seen->getComponent<Interactables>() ? seen
                                                                                                           : nullptr;
    }
    // A spot's behaviour sits on its piece of furniture; UI handlers sit on widgets.
    if (tree.nodeOf(target->gameObject()) || dynamic_cast<UIManager*>(target)) return nullptr;
    return &target->gameObject();
}

}  // namespace

// What is remembered about one run of a level. begin makes it, and it is dropped when the handler
// goes away or another takes its place.
struct LevelInvariants::Level {
    int index = 0;
    WinCondition win = WinCondition::Goal;
    Levels entry;
    eng::Ref<eng::GameObject> thing;  // the goal, the target van or the thing to use
    std::vector<eng::Ref<eng::GameObject>> walls;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // for the button listeners
    bool vanShot = false, used = false;

    // goal
    bool goalHeld = false;
    // Scaled game time; -1 until the goal first holds.
    double goalHeldAt = -1.0;
    std::string outcome;
    // Unscaled frame time, not to be compared with goalHeldAt; -1 until the level completes.
    double completedAt = -1.0;
    bool completionChecked = false;

    // fair start
    bool started = false;
    double startedAt = 0.0;
    glm::vec3 spawn{0.0f};
    bool moved = false;
    bool caught = false;

    // stuck
    bool walking = false;
    // Where the present stay began; anchoredAt is its time.
    glm::vec3 anchor{0.0f};
    double anchoredAt = 0.0;

    // Index 2 reads "level 3".
    std::string name() const { return "level " + std::to_string(index + 1); }
};

LevelInvariants::LevelInvariants(InvariantLog& log) : log_(log) {}
LevelInvariants::~LevelInvariants() {
    // The listeners pushed by begin stay on their buttons and hold a raw pointer to the Level;
    // clearing the flag makes them return before they follow it.
    if (level_) *level_->alive = false;
}

void LevelInvariants::begin(GamePlayHandler& gph) {
    if (level_) *level_->alive = false;
    level_.reset();
    // Set even if there is no current entry, so that afterFrame does not begin again every frame.
    // level_ then stays null and the checks are off.
    watched_ = &gph;
    Levels* entry = gph.currentOrNull();
    if (!entry) return;
    // The entry as the level plays it (the built-in table's when a designer's file was passed over).
    auto l = std::make_unique<Level>();
    l->index = gph.levelIndex();
    l->win = entry->Win;
    l->entry = *entry;
    if (l->entry.ThingsToActive)
        for (const auto& thing : *l->entry.ThingsToActive) {
            if (!thing) continue;
            // When several things fit, the last one is kept. Rescue and Kill match nothing here
            // and leave it null.
            const bool fits = (l->win == WinCondition::Goal && thing->getComponent<MarkerHandler>()) ||
                              (l->win == WinCondition::Van && thing->compareTag("Van")) ||
                              (l->win == WinCondition::Use && thing->getComponent<Interactables>());
            if (fits) l->thing = thing;
        }
    // Whether a wall is active is asked in checkWalls, so one switched on or off during play is
    // judged as it stands. Without this object the list stays empty and no wall fault can be
    // found.
    if (eng::GameObject* walls = eng::engine().findPath("House/Walls")) {
        std::vector<eng::BoxCollider*> boxes;
        walls->getComponentsInChildren(boxes, true);
        for (auto* b : boxes)
            if (!b->isTrigger) l->walls.emplace_back(&b->gameObject());
    }
    // A shot or a use is an event, not a state: seen on the button that makes it.
    std::weak_ptr<bool> alive = l->alive;
    // Moving the unique_ptr into level_ at the end does not move the Level itself, so this pointer
    // stays good for as long as the record lives.
    Level* raw = l.get();
    for (eng::Button* b : eng::engine().findObjectsOfType<eng::Button>(true)) {
        const std::string& binding = b->binding();
        if (binding != "PlayerManager.ShootButtonClick" && binding != "PlayerManager.OnInteractableButton") continue;
        const bool shot = binding == "PlayerManager.ShootButtonClick";
        eng::Ref<PlayerManager> hands(dynamic_cast<PlayerManager*>(b->target()));
        // A press counts only while Pickable is the level's own thing: shooting a different van
        // leaves vanShot false.
        b->onClick.push_back([alive, raw, hands, shot] {
            auto on = alive.lock();
            if (!on || !*on || !hands || !raw->thing || hands->Pickable.get() != raw->thing.get()) return;
            (shot ? raw->vanShot : raw->used) = true;
        });
    }
    eng::log("Frame checks: level " + std::to_string(l->index + 1) + ", won by " + level::winName(l->win) +
             (l->thing ? " (" + l->thing->path() + ")" : std::string()));
    level_ = std::move(l);
}

void LevelInvariants::afterFrame(const eng::UiTree& tree) {
    GamePlayHandler* gph = GamePlayHandler::instance.get();
    if (!gph) {
        if (level_) *level_->alive = false;
        level_.reset();
        watched_ = nullptr;
        return;
    }
    // A new handler gets a new record, so timers and latches do not carry over from the level
    // before.
    if (watched_.get() != gph) begin(*gph);
    // The checks below use level_ and UIManager::instance without testing them again, so both must
    // be known to exist here.
    if (!level_ || !UIManager::instance) return;
    const double now = eng::time().time;
    checkGoal(*level_, now);
    checkFairStart(*level_, now);
    checkStuck(*level_, now);
    checkWalls(tree);
    checkHud(tree);
}

// Looks for both faults: a completion without the goal, and a goal without a completion. goalHeld
// is a latch, so a player who steps out of the goal again has still reached it.
void LevelInvariants::checkGoal(Level& l, double now) {
    GamePlayHandler& gph = *GamePlayHandler::instance;
    std::string unmet;  // what of the goal is missing now; empty: it holds
    switch (l.win) {
        case WinCondition::Rescue: {
            int out = 0;
            // Friends are counted over all the locks found, and one counts as out while its object
            // is active in the hierarchy.
            for (LockSystem* lock : eng::engine().findObjectsOfType<LockSystem>(true))
                for (const auto& f : lock->Friends) out += active(f) ? 1 : 0;
            if (out < kFriends) unmet = std::to_string(out) + " of " + std::to_string(kFriends) + " friends are out";
            break;
        }
        case WinCondition::Kill: {
            int alive = 0;
            // A monster whose reference no longer resolves counts as dead. The list itself does
            // not shrink, so its size still gives the total for the message.
            for (const auto& s : l.entry.Sausages) alive += s ? 1 : 0;
            if (alive > 0)
                unmet =
                    std::to_string(alive) + " of " + std::to_string(l.entry.Sausages.size()) + " monsters are alive";
            break;
        }
        case WinCondition::Goal: {
            // A missing physics world, goal or player reads as "not in the goal", not as an error
            // of its own.
            eng::PhysicsWorld* physics = eng::PhysicsWorld::find();
            const bool inside = physics && l.thing && gph.Player && gph.Player->activeInHierarchy() &&
                                physics->isInsideTrigger(*l.thing, *gph.Player);
            if (!inside) unmet = "the player is not in " + (l.thing ? l.thing->path() : std::string("the goal"));
            break;
        }
        case WinCondition::Van:
            if (!l.vanShot) unmet = (l.thing ? l.thing->path() : std::string("the target van")) + " was not shot";
            break;
        case WinCondition::Use:
            if (!l.used) unmet = (l.thing ? l.thing->path() : std::string("the thing")) + " was not used";
            break;
    }
    // Only the first frame with the goal sets the time, so the wait for completion is measured
    // from there.
    if (unmet.empty() && !l.goalHeld) {
        l.goalHeld = true;
        l.goalHeldAt = now;
    }
    const std::string outcome = UIManager::instance->outcomeName();
    // The complete panel stops the game's clock: the grace runs on frame time.
    const double frameTime = eng::time().unscaledTime;
    if (outcome != l.outcome) {
        l.outcome = outcome;
        if (outcome == "complete") l.completedAt = frameTime;
    }
    const std::string where = l.name() + " (" + level::winName(l.win) + ")";
    // Judged once: at once if the goal has held, otherwise when the grace is over. A last monster
    // that goes 3 frames after the completion, 0.05 s at 60 frames a second, still passes.
    if (l.completedAt >= 0.0 && !l.completionChecked &&
        (l.goalHeld || frameTime - l.completedAt >= kGoalGraceSeconds)) {
        l.completionChecked = true;
        if (!l.goalHeld) log_.broken("goal", "complete-early", where + " completed while " + unmet);
    }
    // From here on the goal has held and the level is not complete. The reports below may repeat
    // every frame; their fixed keys keep them to one line each.
    if (!l.goalHeld || outcome == "complete") return;
    if (outcome == "fail")
        log_.broken("goal", "failed-after-goal", where + ": the goal held, yet the level failed");
    else if (now - l.goalHeldAt >= kCompletionSeconds)
        log_.broken("goal", "not-completed",
                    where + ": the goal has held for " + std::to_string(static_cast<int>(kCompletionSeconds)) +
                        " s and the level has not completed");
}

void LevelInvariants::checkFairStart(Level& l, double now) {
    GamePlayHandler& gph = *GamePlayHandler::instance;
    // The start is the first frame in which the handler is playing and has a player, so time
    // before that does not count towards the 10 s.
    if (!gph.playing() || !gph.Player) return;
    const glm::vec3 at = gph.Player->transform().position();
    if (!l.started) {
        l.started = true;
        l.startedAt = now;
        l.spawn = at;
    }
    // Height is left out, so settling onto the floor is no move. The flag latches: coming back to
    // the spawn does not undo it.
    if (glm::length(glm::vec2(at.x - l.spawn.x, at.z - l.spawn.z)) > kMovedDistance) l.moved = true;
    // The first catch settles the matter for this level, whether it was fair or not.
    if (l.caught) return;
    for (EnemyScript* e : eng::engine().findObjectsOfType<EnemyScript>(false)) {
        if (!e->catchPlayed()) continue;
        l.caught = true;
        const double after = now - l.startedAt;
        // A catch after 4 s of a player who got 0.3 m from the spawn is reported; after a walk of
        // 0.6 m it is not.
        if (!l.moved && after <= kFairStartSeconds) {
            char s[64];
            std::snprintf(s, sizeof s, "%.1f", after);
            log_.broken("fair-start", "catch",
                        l.name() + ": " + e->gameObject().path() + " caught the player " + s +
                            " s after the start, and the player had not left the spawn " + metres(l.spawn));
        }
        return;
    }
}

void LevelInvariants::checkStuck(Level& l, double now) {
    GamePlayHandler& gph = *GamePlayHandler::instance;
    eng::InputSystem* input = eng::InputSystem::find();
    // Walking along a path: a goto steering the player through the virtual move.
    const bool walking = input && glm::length(input->virtualMove()) > 1e-3f && gph.Player &&
                         gph.Player->activeInHierarchy() && eng::time().timeScale > 0.0f;
    // The zero is never used: without walking the method returns just below.
    const glm::vec3 at = walking ? gph.Player->transform().position() : glm::vec3(0.0f);
    if (!walking) {
        l.walking = false;
        return;
    }
    // The distance is taken from the anchor, not from the last frame, so a slow creep of 0.02 m a
    // frame still gets clear of it after 13 frames and starts a new stay.
    if (!l.walking || glm::length(glm::vec2(at.x - l.anchor.x, at.z - l.anchor.z)) >= kStuckDistance) {
        l.walking = true;
        l.anchor = at;
        l.anchoredAt = now;
        return;
    }
    if (now - l.anchoredAt < kStuckSeconds) return;
    char key[48];
    // The key is the square metre of the anchor: (3.2, -1.5) and (3.9, -1.1) both give "3,-2", so
    // further stays in that square add no line.
    std::snprintf(key, sizeof key, "%.0f,%.0f", std::floor(l.anchor.x), std::floor(l.anchor.z));
    log_.broken("stuck", key,
                l.name() + ": the player walking along a path has stayed at " + metres(l.anchor) + " for " +
                    std::to_string(static_cast<int>(kStuckSeconds)) + " s");
    l.anchoredAt = now;  // once per stay
}

// Follows each visible button of the main panel to the thing it is for, and tests the line from
// the player's camera to that thing against the walls.
void LevelInvariants::checkWalls(const eng::UiTree& tree) {
    GamePlayHandler& gph = *GamePlayHandler::instance;
    if (!active(gph.PlayerCamera) || !UIManager::instance->MainPanel) return;
    const glm::vec3 eye = gph.PlayerCamera->transform().position();
    for (const eng::UiNode& n : tree.nodes()) {
        if (!n.button || !under(*n.object, UIManager::instance->MainPanel.get())) continue;
        if (!eng::UiAutomation::visible(tree, *n.button)) continue;
        eng::GameObject* thing = thingOf(*n.button, tree);
        if (!thing || !thing->activeInHierarchy()) continue;
        const glm::vec3 at = centreOf(*thing);
        const float length = glm::length(at - eye);
        // So close there is no line left to test, and the division below needs a length above
        // zero.
        if (length <= kNearThing) continue;
        // The line ends 0.1 m short of the thing's centre, so a wall right behind or at that point
        // does not count as between. At 2 m the factor is 0.95.
        const glm::vec3 end = eye + (at - eye) * ((length - kNearThing) / length);
        for (const auto& wall : level_->walls) {
            // A wall may have been destroyed since begin listed it, or be switched off for now.
            const auto* box = wall ? wall->getComponent<eng::BoxCollider>() : nullptr;
            if (!box || !wall->activeInHierarchy() || !crosses(*box, eye, end)) continue;
            log_.broken("walls", n.object->path(),
                        level_->name() + ": " + n.object->name() + " (" + n.button->binding() + ") shows at " +
                            metres(gph.Player ? gph.Player->transform().position() : eye) + " with " + wall->path() +
                            " between the eye and " + thing->path());
            // One wall is enough: the key is the button's path, so a second would not be reported
            // anyway.
            break;
        }
    }
}

// First finds a reason why the HUD should be hidden, and returns if there is none. When two
// reasons hold at once, the order of the tests decides which one the report names.
void LevelInvariants::checkHud(const eng::UiTree& tree) {
    UIManager& ui = *UIManager::instance;
    GamePlayHandler& gph = *GamePlayHandler::instance;
    std::string why;
    if (active(ui.LevelCompletePanel))
        why = "under the complete panel";
    else if (active(ui.LevelFailed))
        why = "under the failed panel";
    else if (active(level_->entry.StartCutCam))
        why = "during the opening cutscene";
    else if (active(level_->entry.EndCutCam))
        why = "during the closing cutscene";
    else
        for (EnemyScript* e : eng::engine().findObjectsOfType<EnemyScript>(false))
            if (e->catchPlayed()) why = "during the catch";
    if (why.empty()) return;
    eng::GameObject* controls = gph.PlayerControls.get();
    for (const eng::UiNode& n : tree.nodes()) {
        const bool hudButton = n.button && ui.MainPanel && under(*n.object, ui.MainPanel.get()) &&
                               eng::UiAutomation::visible(tree, *n.button);
        // A control counts by being in the tree with a button or a handler, without the visibility
        // test that HUD buttons get.
        const bool control = controls && under(*n.object, controls) && (n.button || n.handler);
        if (!hudButton && !control) continue;
        // The reason is part of the key, so a widget that shows during a catch and later under the
        // failed panel gives two lines.
        log_.broken("hud", n.object->path() + " " + why, level_->name() + ": " + n.object->path() + " shows " + why);
    }
}

}  // namespace app
