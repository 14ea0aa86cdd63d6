#pragma once
// The level's own part of "GamePlay" built for real (player rig, HUD and panels, level roots,
// goals, cutscenes, the shipped level table) over a bare floor, with the first scene's persistent
// components and the clip catalogue, and the shared objects the puzzle builder would provide
// (the locked doors). Buttons are pressed through the UI's own press command.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/house/house_steps.h"
#include "content/levels/level_parts.h"
#include "content/levels/level_table.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs_store.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/level/game_play_handler.h"
#include "game/level/objective_handler.h"
#include "game/level/time_handler.h"
#include "game/level/ui_manager.h"
#include "tests/support/core_world.h"
#include "tests/support/temp_dir.h"

inline constexpr int kTestSausages = 3;

// The shipped level table with three stand-in enemies on every level ("TestSausages/LevelNN/Sausage0"
// to 2), written as the data directory's levels.json, which the level step plays instead. The
// directory is this process's own: CTest runs every test case as a process of its own, many at
// once, and a table another case is rewriting (or has spoilt on purpose) must never be read here.
inline void useTestLevelTable() {
    static const testsupport::TempDir own("br-level-tests");
    static const std::string dir = [] {
        std::string error;
        auto paths = eng::DataPaths::open(eng::DataPaths::Sources{own.path(), "", ""}, error);
        EXPECT_TRUE(paths) << error;
        eng::DataPaths::setCurrent(*paths);
        return paths->directory();
    }();
    nlohmann::json table = nlohmann::json::parse(level::builtInLevelTable());
    for (auto& entry : table["levels"]) {
        entry["Sausages"] = nlohmann::json::array();
        for (int k = 0; k < kTestSausages; ++k)
            entry["Sausages"].push_back("TestSausages/" + entry["Name"].get<std::string>() + "/Sausage" +
                                        std::to_string(k));
    }
    std::ofstream(dir + "/levels.json") << table.dump(2);
}

class LevelWorld : public GameWorld {
public:
    // Without `otherGroups` the built-in table's monsters and usable things are not there, so
    // that only the data directory's table can be played.
    explicit LevelWorld(bool otherGroups = true) {
        useTestLevelTable();
        eng::Screen::setSize(1920, 1080);
        engine.addSubsystem<eng::UiSystem>();
        addClipCatalogue();
        scene("Boot", [this](eng::Scene& s) { addPersistentCore(s, sink); });
        engine.scenes().registerScene("GamePlay", [otherGroups](eng::SceneRecipe& r) {
            r.step("floor", [otherGroups](eng::Scene& s) {
                auto& door = s.create("LockedDoor");
                door.setTag("LockedDoor");
                s.create("VanLockedDoor");
                // Stand-ins for the other groups' level objects the built-in table names (usable
                // things, target vans, monsters), inactive, so that it can be played too.
                const nlohmann::json table = nlohmann::json::parse(level::builtInLevelTable());
                auto standIn = [&s, otherGroups](const std::string& p) {
                    if (!otherGroups || p.rfind("Goals/", 0) == 0 || s.findPath(p)) return;
                    eng::GameObject* at = nullptr;
                    for (size_t from = 0, slash = 0; slash != std::string::npos; from = slash + 1) {
                        slash = p.find('/', from);
                        const std::string name = p.substr(from, slash == std::string::npos ? slash : slash - from);
                        eng::GameObject* next = at ? at->find(name) : s.root(name);
                        at = next ? next : &s.create(name, at);
                    }
                    at->setActive(false);
                };
                for (const auto& entry : table["levels"]) {
                    for (const auto& path : entry["Sausages"]) standIn(path.get<std::string>());
                    if (!entry.contains("ThingsToActive") || entry["ThingsToActive"].is_null()) continue;
                    for (const auto& path : entry["ThingsToActive"]) standIn(path.get<std::string>());
                }
                auto& sausages = s.create("TestSausages");
                for (int i = 1; i <= 15; ++i) {
                    auto& lv = s.create(i < 10 ? "Level0" + std::to_string(i) : "Level" + std::to_string(i), &sausages);
                    for (int k = 0; k < kTestSausages; ++k)
                        s.create("Sausage" + std::to_string(k), &lv).setActive(false);
                }
            });
            r.step("player", level::buildPlayer);
            r.step("screens", level::buildHudAndPanels);
            r.step("levels", level::buildLevels);
            r.step("shared", [](eng::Scene& s) {
                auto& gph = *s.root(level::kSetUpObject)->getComponent<GamePlayHandler>();
                gph.LockedDoor = s.root("LockedDoor");
                gph.VanLockedDoor = s.root("VanLockedDoor");
            });
        });
        load("Boot");
        frames(1);
    }

    // Loads the level scene for `index` of `mode` and runs its first frame.
    void play(int index, int mode = 0) {
        GameManager::instance->LevelSelected = index;
        GameManager::instance->ModeSelected = mode;
        load("GamePlay");
        frames(1);
    }
    // Confirms the objective and lets the panel's closing tween finish.
    void confirm() {
        auto pressed = drive.press("ObjectiveHandler.ObjectPannelOKBtnClick");
        ASSERT_TRUE(pressed.ok) << pressed.error;
        seconds(0.4);
    }
    // The progress record as the preference store holds it.
    nlohmann::json saved() {
        return nlohmann::json::parse(eng::PrefsStore::instance().getString("GameData", "null"), nullptr, false);
    }

    GamePlayHandler& gph() { return *GamePlayHandler::instance; }
    UIManager& ui() { return *UIManager::instance; }
    TimeHandler& timer() { return *TimeHandler::instance; }
    bool hudShown() { return ui().hudCanvas()->enabled(); }
    float timeScale() { return engine.time().timeScale; }

    RecordingSink sink;
};
