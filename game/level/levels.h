#pragma once
// One level of the "GamePlay" scene: where the player starts, what the level asks, how long it
// lasts, and the objects that belong to it. The scene holds every level at once; the table of
// these records, indexed by GameManager::LevelSelected, picks which one is played.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

// How a level is won; every way is the goal of at least two levels.
enum class WinCondition { Rescue, Kill, Goal, Van, Use };

// The player's gun in a level: which weapon the gun view shows, whether the gun button is there,
// and whether the gun is drawn when play begins.
enum class Weapon { Rifle, Rocket };
struct LevelGun {
    Weapon weapon = Weapon::Rifle;
    bool button = false;
    bool drawn = false;
};

struct Levels {
    // Spawn point: the player takes its world position and rotation; the footprints read it.
    eng::Ref<eng::GameObject> PlayerPos;
    // Objects only this level has, activated in order when the level starts. Absent: none.
    std::optional<std::vector<eng::Ref<eng::GameObject>>> ThingsToActive;
    std::string ObjectiveText;
    float LevelTime = 0.0f;  // seconds, the countdown's start value
    // Root of the level's own content: on while the level is played, off once it is won.
    eng::Ref<eng::GameObject> LevelHandler;
    // The level's enemies, activated in order when play begins; their count is the kill target.
    std::vector<eng::Ref<eng::GameObject>> Sausages;
    // Optional cutscenes: objects carrying a Timeline. Unset: none.
    eng::Ref<eng::GameObject> StartCutCam;
    eng::Ref<eng::GameObject> EndCutCam;
    // What wins it; the failed panel says what was left undone.
    WinCondition Win = WinCondition::Goal;
    // The shared objects the level changes when it begins.
    bool StudyLocked = false;    // the study's door shows the find-the-key picture instead of opening
    bool VanDoorLocked = false;  // the padlocked door at the van stays
    bool YardEffects = true;     // the chimney smoke and the sparkles over the flower beds
    bool SecondVan = true;       // the parked blue van in the front yard
    LevelGun Gun;
};
