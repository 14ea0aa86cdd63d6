#pragma once
// What must hold in a level, frame after frame, whatever order the player does things in:
//   goal        the level completes only once its goal holds (five friends out, every monster of
//               the level dead, the player in the goal, the target van shot, the thing used), and
//               a level whose goal holds completes;
//   walls       no button of a search spot, a usable thing, the van or a friend shows while a wall
//               of the house stands between the player's eye and that thing;
//   stuck       a player walking along a navigation path never stays in one place for 2 s;
//   fair-start  no catch in the first 10 s of play of a player who has not left the spawn;
//   hud         no HUD button and no movement control shows during a cutscene (the opening or
//               closing shot, a catch) or under the complete or failed panel.
// Times are the game's scaled time, so a paused game neither gets stuck nor ages its start.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

class GamePlayHandler;

namespace eng {
class BoxCollider;
class UiTree;
}  // namespace eng

namespace app {

class InvariantLog;

class LevelInvariants {
public:
    explicit LevelInvariants(InvariantLog& log);
    ~LevelInvariants();
    void afterFrame(const eng::UiTree& tree);

    // The seconds the checks allow; the README's invariants name them.
    static constexpr double kStuckSeconds = 2.0;
    static constexpr float kStuckDistance = 0.25f;  // metres: less than this is "in one place"
    static constexpr double kFairStartSeconds = 10.0;
    static constexpr float kMovedDistance = 0.5f;  // metres from the spawn: the player has moved
    // From the goal holding to the level's completion: the rescue's closing shot lasts 2 s.
    static constexpr double kCompletionSeconds = 6.0;
    // A completion and the state that makes it may land a few frames apart (frame time: the
    // complete panel stops the game's clock).
    static constexpr double kGoalGraceSeconds = 0.25;

private:
    struct Level;
    void begin(GamePlayHandler& gph);
    void checkGoal(Level& l, double now);
    void checkWalls(const eng::UiTree& tree);
    void checkStuck(Level& l, double now);
    void checkFairStart(Level& l, double now);
    void checkHud(const eng::UiTree& tree);

    InvariantLog& log_;
    eng::Ref<GamePlayHandler> watched_;
    std::unique_ptr<Level> level_;
};

}  // namespace app
