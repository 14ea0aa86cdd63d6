#pragma once
// A level scene cut down to what the player's actions, the search spots, the van lock and the
// doors reach: the persistent core, the clip catalogue, a physics world, the level set-up and the
// gameplay panels with the objects they name (their own start is not run: the tests set their
// single instances), a player with a camera looking down -Z, and a table of fifteen levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/levels/level_table.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/level/game_play_handler.h"
#include "game/level/markers.h"
#include "game/level/ui_manager.h"
#include "game/puzzles/search_spots.h"
#include "tests/support/core_world.h"

// How far, in degrees, a transform's local rotation is from the given Euler angles.
inline float degreesFrom(const eng::Transform& t, glm::vec3 euler) {
    const glm::quat d = t.localRotation() * glm::inverse(eng::Transform::fromEuler(euler));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(d.w))));
}

// The five papers found, in the codes' order: pillow, first drawer, fridge, cupboard, wooden box.
using Flags = std::array<bool, 5>;
inline constexpr Flags kNone{};
inline constexpr Flags kAll{true, true, true, true, true};
inline constexpr Flags kP{true, false, false, false, false};
inline constexpr Flags kD{false, true, false, false, false};
inline constexpr Flags kF{false, false, true, false, false};
inline constexpr Flags kC{false, false, false, true, false};
inline constexpr Flags kW{false, false, false, false, true};

inline Flags chain() {
    return {RemovePillow::PillowCheck, openDraw::Drwal1Open, openFidgeDoor::FridgeCheck,
            OpenCupBoardDoor::CupBoardDoorOpenCheck, OpenWoodenBOx::WoodenBoxCheck};
}
inline void setChain(Flags f) {
    RemovePillow::PillowCheck = f[0];
    openDraw::Drwal1Open = f[1];
    openFidgeDoor::FridgeCheck = f[2];
    OpenCupBoardDoor::CupBoardDoorOpenCheck = f[3];
    OpenWoodenBOx::WoodenBoxCheck = f[4];
}

class PuzzleWorld : public GameWorld {
public:
    explicit PuzzleWorld(int levelIndex = 2) {
        ResetSearchChain();
        engine.addSubsystem<eng::PhysicsWorld>();
        addClipCatalogue();
        scene("Level", [this](eng::Scene& s) { build(s); });
        load("Level");
        GameManager::instance->LevelSelected = levelIndex;
        frames(1);
    }

    eng::GameObject& object(const std::string& path) {
        eng::GameObject* go = engine.findPath(path);
        if (!go) throw std::runtime_error("no object " + path);
        return *go;
    }
    bool markerOn(const eng::Ref<eng::GameObject>& target) { return target->getComponent<Markers>()->enabled(); }
    bool controlsShown() { return gph->controlsCanvas()->enabled(); }
    bool completed() { return ui->LevelCompletePanel->activeSelf(); }
    // A solid box in front of the camera, `distance` metres down -Z, tagged `tag`.
    eng::GameObject& boxAhead(const std::string& name, const std::string& tag, float distance) {
        eng::Scene& s = *engine.scenes().activeScene();
        auto& go = s.create(name);
        go.setTag(tag);
        go.transform().setPosition({0.0f, 1.6f, -distance});
        go.addComponent<eng::BoxCollider>().size = glm::vec3(1.0f);
        return go;
    }

    RecordingSink sink;
    GamePlayHandler* gph = nullptr;
    UIManager* ui = nullptr;
    eng::GameObject* player = nullptr;    // tagged "Player"
    eng::GameObject* stranger = nullptr;  // tagged "Enemy": any collider that is not the player

private:
    static eng::GameObject& child(eng::Scene& s, eng::GameObject& parent, const std::string& name, bool active = true) {
        auto& go = s.create(name, &parent);
        go.setActive(active);
        return go;
    }

    void build(eng::Scene& s) {
        addPersistentCore(s, sink);
        // The set-up and the panels stay unwoken; the tests make them the live instances.
        auto& setUp = s.create("GamePlayHandler");
        setUp.setActive(false);
        gph = &setUp.addComponent<GamePlayHandler>();
        ui = &setUp.addComponent<UIManager>();
        GamePlayHandler::instance = gph;
        UIManager::instance = ui;

        player = &s.create("Player");
        player->setTag("Player");
        auto& cam = s.create("PlayerCamera", player);
        cam.setTag("MainCamera");
        cam.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
        cam.addComponent<eng::Camera>();
        gph->Player = player;
        gph->PlayerCamera = &cam;
        stranger = &s.create("Stranger");
        stranger->setTag("Enemy");

        auto& controls = s.create("PlayerControls");
        child(s, controls, "ControlsCanvas").addComponent<eng::Canvas>();
        gph->PlayerControls = &controls;

        auto& targets = s.create("Targets");
        targets.setActive(false);  // markers switched, never drawn
        auto target = [&](const std::string& name) {
            auto& go = child(s, targets, name);
            go.addComponent<Markers>().setEnabled(false);
            return eng::Ref<eng::GameObject>(&go);
        };
        gph->SausageVan = target("SausageVan");
        gph->PillowPaper = target("PillowPaper");
        gph->DrawlPaper = target("DrawlPaper");
        gph->FridgePaper = target("FridgePaper");
        gph->CupBoardPaper = target("CupBoardPaper");
        gph->WoodennBoxPaper = target("WoodennBoxPaper");

        auto& levels = s.create("Levels");
        for (int i = 0; i < 15; ++i) {
            auto& root = child(s, levels, "Level" + std::to_string(i + 1), false);
            // The shipped entry's rules (its gun, its locks), with this scene's objects.
            Levels entry = level::shippedLevelTable().levels[static_cast<size_t>(i)].level;
            entry.LevelHandler = &root;
            entry.PlayerPos = &child(s, root, "PlayerPos");
            gph->levels.push_back(entry);
        }

        auto& main = s.create("MainPanel");
        auto& hud = child(s, main, "HUD");
        hud.addComponent<eng::Canvas>();
        ui->MainPanel = &main;
        auto picture = [&](const std::string& name) {
            return eng::Ref<eng::Image>(&child(s, hud, name, false).addComponent<eng::Image>());
        };
        ui->PillowPaper = picture("PillowPaper");
        ui->DrawlPaper = picture("DrawlPaper");
        ui->FridgePaper = picture("FridgePaper");
        ui->CupBoardPaper = picture("CupBoardPaper");
        ui->WoodenBoxPaper = picture("WoodenBoxPaper");
        ui->CrossHair = &child(s, hud, "CrossHair").addComponent<eng::Image>();
        ui->FindKeyImage = &child(s, hud, "FindKeyImage", false);
        ui->InteractableBtn = &child(s, hud, "InteractableBtn", false);
        ui->ShootBtn = &child(s, hud, "ShootBtn", false);
        ui->gunBtn = &child(s, hud, "gunBtn");
        ui->ConversionBtn = &child(s, hud, "ConversionBtn", false).addComponent<eng::Button>();
        auto& pin = child(s, hud, "PinPanel", false);
        child(s, child(s, pin, "Frame"), "Window");
        ui->PinPanel = &pin;

        auto& complete = s.create("LevelCompletePanel");
        complete.setActive(false);
        child(s, child(s, complete, "Window"), "NextBtn").addComponent<eng::Button>();
        ui->LevelCompletePanel = &complete;
        ui->CompleteCoinText = &child(s, complete, "CompleteCoinText").addComponent<eng::Text>();
    }
};
