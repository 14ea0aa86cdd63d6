#pragma once
// The shipped "GamePlay" scene, built by its own recipe (house, furniture, yard, navigation,
// player, monsters, story intro, screens, level table) and driven headless at 60 Hz, with the first
// scene's persistent components. Buttons are pressed through the UI's own press command.
#include <gtest/gtest.h>

#include <string>

#include "content/game_scenes.h"
#include "engine/controls/first_person_controller.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/screen.h"
#include "game/characters/enemy_script.h"
#include "game/core/game_manager.h"
#include "game/level/game_play_handler.h"
#include "game/level/ui_manager.h"
#include "game/monetization/ad_settings.h"
#include "tests/game/characters/characters_fixture.h"
#include "tests/support/core_world.h"
#include "tests/support/program_services.h"

class GamePlayWorld : public CharacterWorld {
public:
    GamePlayWorld() {
        AdMediation::adSettings().fillOverride = 0.0;
        eng::Screen::setSize(1920, 1080);
        testsupport::addProgramServices(engine);
        registerGameScenes(engine.scenes());
        scene("Boot", [this](eng::Scene& s) { addPersistentCore(s, sink); });
        load("Boot");
        frames(1);
    }
    ~GamePlayWorld() { AdMediation::adSettings().fillOverride.reset(); }

    // Loads level `index` of `mode`, skips the intro and confirms the objective: play has begun.
    void play(int index, int mode = 0) {
        confirmObjective(index, mode);
        if (testing::Test::HasFatalFailure()) return;
        seconds(0.5);
        ASSERT_TRUE(GamePlayHandler::instance->playing());
    }
    // As play(), for any level: an opening cutscene plays out before play begins.
    void begin(int index, int mode = 0) {
        confirmObjective(index, mode);
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(drive.runUntil([] { return GamePlayHandler::instance->playing(); }, 15.0));
    }
    void confirmObjective(int index, int mode) {
        GameManager::instance->LevelSelected = index;
        GameManager::instance->ModeSelected = mode;
        load("GamePlay");
        frames(1);
        ASSERT_TRUE(drive.press("SatrtVideoHandler.Skip").ok);
        seconds(1.5);  // the objective panel opens and types its text
        const eng::CommandResult ok = drive.press("ObjectiveHandler.ObjectPannelOKBtnClick");
        ASSERT_TRUE(ok.ok) << ok.error;
    }
    eng::GameObject* object(const std::string& path) { return engine.findPath(path); }
    EnemyScript& enemy(const std::string& path) { return *object(path)->getComponent<EnemyScript>(); }
    eng::GameObject& player() { return *GamePlayHandler::instance->Player; }
    // Puts the monster on the floor `metres` in front of the player.
    void enemyBeforePlayer(EnemyScript& e, float metres) {
        const eng::Transform& p = player().transform();
        e.gameObject().getComponent<eng::NavMeshAgent>()->warp(p.position() + p.forward() * metres);
    }

    RecordingSink sink;
};
