#pragma once
// GamePlayHandler: turns the "GamePlay" scene, which holds every level, into the one selected.
// At start it brings up the objective panel and the level music; once the player confirms the
// objective it places the player at the level's spawn point and wakes the level's objects, its
// enemies and the timer (after the level's opening cutscene, when it has one). It adapts a few
// shared objects to the level's entry and the walk speed to the mode, and counts killed enemies:
// the kill that reaches the level's count completes the level.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "game/core/game_data.h"
#include "game/level/levels.h"

namespace eng {
class Canvas;
}

class GamePlayHandler : public eng::Component {
    ENG_COMPONENT(GamePlayHandler)
public:
    static inline eng::Ref<GamePlayHandler> instance;

    static constexpr float kNormalWalkSpeed = 10.0f;
    static constexpr float kHardWalkSpeed = 15.0f;
    static constexpr float kRunFactor = 1.5f;  // the run control's speed over the walk
    // The last kill of a level asks for the complete panel after this many seconds.
    static constexpr float kKillCompleteDelay = 5.0f;

    eng::Ref<eng::GameObject> TimeHandler;  // carries the level timer; inactive until play begins
    std::vector<Levels> levels;
    GameData* Gdata = nullptr;
    eng::Ref<eng::GameObject> Player;          // the first-person rig; inactive until play begins
    eng::Ref<eng::GameObject> PlayerCamera;    // the player's view
    eng::Ref<eng::GameObject> PlayerControls;  // its first child carries the controls canvas
    eng::Ref<eng::GameObject> SausageVan;      // carries a Markers indicator
    eng::Ref<eng::GameObject> Van;             // hidden on levels whose entry has no second van
    eng::Ref<eng::GameObject> PillowPaper, DrawlPaper, FridgePaper, CupBoardPaper, WoodennBoxPaper;
    eng::Ref<eng::GameObject> LockedDoor;                    // tagged "LockedDoor" while the study is locked
    eng::Ref<eng::GameObject> VanLockedDoor;                 // hidden on levels whose van door is open
    std::vector<eng::Ref<eng::GameObject>> PlayerParticles;  // at least two
    int DeadSausageCount = 0;

    // The entry of the selected level (GameManager::LevelSelected), looked up afresh each time.
    // current() must only be used once the scene start found it (play has a level).
    Levels& current();
    Levels* currentOrNull();
    int levelIndex() const;
    // The canvas on the first child of PlayerControls, or null.
    eng::Canvas* controlsCanvas() const;
    // True once play has begun (player, timer and enemies woken).
    bool playing() const { return playing_; }

    void LevelStart();
    void DisactiveStartCutCam();
    void Things_To_Active();
    void ActivePlayer();
    void ActiveSausages();
    void DeActivePlayer();
    void OnSausageDie();

    void awake() override;
    void start() override;

protected:
    void bindOperations() override;

private:
    void beginPlay();
    bool playing_ = false;
};
