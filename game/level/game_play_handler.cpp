#include "game/level/game_play_handler.h"

#include <string>

#include "engine/anim/timeline.h"
#include "engine/controls/first_person_controller.h"
#include "engine/platform/log.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "game/core/audio_clips_source.h"
#include "game/core/game_manager.h"
#include "game/core/sound_manager.h"
#include "game/level/ui_manager.h"

void GamePlayHandler::bindOperations() {
    bind("LevelStart", &GamePlayHandler::LevelStart);
    // LevelStart() passes this same name to invoke(), so the two strings have to match.
    bind("DisactiveStartCutCam", &GamePlayHandler::DisactiveStartCutCam);
    bind("Things_To_Active", &GamePlayHandler::Things_To_Active);
    bind("ActivePlayer", &GamePlayHandler::ActivePlayer);
    bind("ActiveSausages", &GamePlayHandler::ActiveSausages);
    bind("DeActivePlayer", &GamePlayHandler::DeActivePlayer);
    bind("OnSausageDie", &GamePlayHandler::OnSausageDie);
}

void GamePlayHandler::awake() {
    // The first handler to wake keeps the slot; a later one leaves it alone while it is set.
    if (!instance) instance = this;
}

int GamePlayHandler::levelIndex() const { return GameManager::instance->LevelSelected; }

Levels& GamePlayHandler::current() { return *currentOrNull(); }

// LevelSelected counts from zero: with fifteen entries, 0 to 14 find a level and 15 gives null.
// The pointer leads into the vector, so it must not be kept across a change to `levels`.
Levels* GamePlayHandler::currentOrNull() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || gm->LevelSelected < 0 || static_cast<size_t>(gm->LevelSelected) >= levels.size()) return nullptr;
    return &levels[static_cast<size_t>(gm->LevelSelected)];
}

eng::Canvas* GamePlayHandler::controlsCanvas() const {
    eng::GameObject* first = PlayerControls ? PlayerControls->child(0) : nullptr;
    return first ? first->getComponent<eng::Canvas>() : nullptr;
}

void GamePlayHandler::start() {
    // A level the table does not hold leaves the scene without a level; the table's reader has
    // said why.
    if (!currentOrNull()) {
        // The message counts levels from one, so index 15 is logged as level 16.
        eng::log("GamePlayHandler: the level table has no level " + std::to_string(levelIndex() + 1));
        return;
    }
    UIManager::instance->ShowObjectivePanel();
    SoundManager* sound = SoundManager::instance();
    // The music is swapped only when both the sound manager and the clips exist; the level goes on
    // without them.
    if (AudioClipsSource* clips = AudioClipsSource::Instance.get(); sound && clips) {
        sound->StopBackgroundMusic(clips->MainMenuClip);
        sound->PlayBackgroundMusic(clips->GamePlayClip);
    }
    GameManager::instance->GamePlay_GA();
    GameManager::instance->GamePlayStart();
}

void GamePlayHandler::LevelStart() {
    Levels& level = current();
    if (level.StartCutCam) {
        const auto* timeline = level.StartCutCam->getComponent<eng::Timeline>();
        const float seconds = static_cast<float>(timeline->duration());
        // What the shot shows (a target van, a goal) is there from its first frame; the player,
        // the timer and the monsters still wait for its end.
        Things_To_Active();
        level.StartCutCam->setActive(true);
        invoke("DisactiveStartCutCam", seconds);
    } else {
        beginPlay();
    }

    if (auto* fpc = Player->getComponent<eng::FirstPersonController>()) {
        fpc->walkSpeed = GameManager::instance->ModeSelected == 0 ? kNormalWalkSpeed : kHardWalkSpeed;
        fpc->runSpeed = fpc->walkSpeed * kRunFactor;
    }
    // A missing shared object skips its own adjustment, with a line saying so, and no other.
    auto need = [](const eng::Ref<eng::GameObject>& go, const char* name) {
        if (!go) eng::log(std::string("GamePlayHandler: no ") + name + " to adjust");
        return static_cast<bool>(go);
    };
    // The level's entry says which shared objects it changes: an unlocked study opens like any
    // other door, and the van's padlocked door, the yard's effects and the second van may go.
    if (!level.StudyLocked && need(LockedDoor, "LockedDoor")) LockedDoor->setTag("Untagged");
    if (!level.VanDoorLocked && need(VanLockedDoor, "VanLockedDoor")) VanLockedDoor->setActive(false);
    if (!level.YardEffects) {
        for (size_t i = 0; i < 2; ++i)
            if (i < PlayerParticles.size() && need(PlayerParticles[i], "PlayerParticles element"))
                PlayerParticles[i]->setActive(false);
    }
    if (!level.SecondVan && need(Van, "Van")) Van->setActive(false);
}

void GamePlayHandler::DisactiveStartCutCam() {
    current().StartCutCam->setActive(false);
    beginPlay();
}

void GamePlayHandler::beginPlay() {
    TimeHandler->setActive(true);
    current().LevelHandler->setActive(true);
    Things_To_Active();
    ActivePlayer();
    ActiveSausages();
    playing_ = true;
    // The HUD comes up with play; the objective panel and the cutscenes had the screen alone.
    if (UIManager* ui = UIManager::instance.get()) {
        ui->refreshScreen();
        ui->ShowLevelTitle();
    }
}

void GamePlayHandler::Things_To_Active() {
    const Levels& level = current();
    if (!level.ThingsToActive) return;
    for (const auto& thing : *level.ThingsToActive) thing->setActive(true);
}

void GamePlayHandler::ActivePlayer() {
    // The rig is moved to the spawn point before it is activated, so it does not first appear
    // somewhere else.
    const eng::Transform& spawn = current().PlayerPos->transform();
    Player->transform().setPosition(spawn.position());
    Player->transform().setRotation(spawn.rotation());
    PlayerCamera->setActive(true);
    if (eng::Canvas* canvas = controlsCanvas()) canvas->setEnabled(true);
    Player->setActive(true);
}

void GamePlayHandler::ActiveSausages() {
    for (const auto& sausage : current().Sausages) sausage->setActive(true);
}

void GamePlayHandler::DeActivePlayer() {
    if (eng::Canvas* canvas = controlsCanvas()) canvas->setEnabled(false);
    Player->setActive(true);
}

void GamePlayHandler::OnSausageDie() {
    ++DeadSausageCount;
    eng::log("Sausage died: " + std::to_string(DeadSausageCount) + " of " + std::to_string(current().Sausages.size()));
    // Testing for equality makes the request once: with three enemies the third kill asks for the
    // panel, and a fourth report would not ask again.
    if (DeadSausageCount == static_cast<int>(current().Sausages.size()))
        UIManager::instance->OpenLevelComplete(kKillCompleteDelay);
}
