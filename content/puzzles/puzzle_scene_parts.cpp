// The puzzle group's part of "GamePlay" (see gameplay_parts.h): the furniture and its search
// spots, the vans, the doors and the usable things; the gun view and the puzzle HUD; and, last,
// the puzzle fields of the level set-up and the gameplay panels.
#include "content/house/house_steps.h"
#include "content/levels/gameplay_parts.h"
#include "content/levels/level_parts.h"
#include "content/puzzles/puzzle_parts.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/game_play_handler.h"
#include "game/level/markers.h"
#include "game/level/ui_manager.h"

namespace gameplay {
namespace {

void marker(eng::GameObject* target, eng::GameObject* prefab, bool on) {
    if (!target || !prefab) return;
    auto& m = target->addComponent<Markers>();
    m.WayPointPrefab = prefab;
    m.setEnabled(on);
}

eng::Image* image(eng::Scene& s, const char* path) {
    eng::GameObject* go = s.findPath(path);
    return go ? go->getComponent<eng::Image>() : nullptr;
}

}  // namespace

void buildPuzzleProps(eng::Scene& s) {
    house::buildFurniture(s);
    puzzles::buildSearchSpots(s);
    puzzles::buildVans(s);
    puzzles::buildDoors(s);
    puzzles::buildInteractables(s);
}

void buildPuzzleHud(eng::Scene& s) {
    puzzles::buildGunView(s);
    puzzles::buildHud(s);
}

void wirePuzzles(eng::Scene& s) {
    eng::GameObject* setUp = s.root(level::kSetUpObject);
    GamePlayHandler* gph = setUp ? setUp->getComponent<GamePlayHandler>() : nullptr;
    UIManager* ui = setUp ? setUp->getComponent<UIManager>() : nullptr;
    if (!gph || !ui) return;

    // One marker at a time guides the player: the pillow's first (its root wakes with the rescue
    // levels), then the search spots and the lock hand it on.
    eng::GameObject* prefab = s.findPath("Templates/WayPointMarker");
    const std::string targets = std::string(puzzles::kPaperTargets) + "/";
    gph->SausageVan = s.root("SausageVan");
    gph->PillowPaper = s.findPath(targets + "PillowPaper");
    gph->DrawlPaper = s.findPath(targets + "DrawlPaper");
    gph->FridgePaper = s.findPath(targets + "FridgePaper");
    gph->CupBoardPaper = s.findPath(targets + "CupBoardPaper");
    gph->WoodennBoxPaper = s.findPath(targets + "WoodennBoxPaper");
    marker(gph->SausageVan.get(), prefab, false);
    marker(gph->PillowPaper.get(), prefab, true);
    marker(gph->DrawlPaper.get(), prefab, false);
    marker(gph->FridgePaper.get(), prefab, false);
    marker(gph->CupBoardPaper.get(), prefab, false);
    marker(gph->WoodennBoxPaper.get(), prefab, false);
    // The things a level asks the player to use carry a marker too, a little above them; each
    // sleeps with its thing, so only the level that wakes the thing points at it.
    for (const char* usable : {"Interactables/Radio", "Interactables/FuseBox"}) {
        eng::GameObject* thing = s.findPath(usable);
        if (!thing) continue;
        auto& aim = s.create("MarkerPoint", thing);
        aim.transform().setLocalPosition({0.0f, 0.9f, 0.0f});
        marker(&aim, prefab, true);
    }
    gph->LockedDoor = s.findPath("Doors/LockedDoor");
    // On a level whose study is not locked the level set-up unlocks it when play begins, and the
    // door opens like the others: its leaf need not be solid, and a solid one swinging into the
    // study would shove whoever stands behind it into the corner.
    const Levels* level = gph->currentOrNull();
    if (level && !level->StudyLocked && gph->LockedDoor)
        if (eng::GameObject* hinge = gph->LockedDoor->find("Hinge"))
            for (eng::Component* c : {static_cast<eng::Component*>(hinge->getComponent<eng::BoxCollider>()),
                                      static_cast<eng::Component*>(hinge->getComponent<eng::Rigidbody>())})
                if (c) c->setEnabled(false);
    gph->VanLockedDoor = s.findPath("SausageVan/VanLockedDoor");

    const std::string hud = std::string(level::kHudPath) + "/";
    ui->PinPanel = s.findPath(hud + "PinPanel");
    ui->PillowPaper = image(s, (hud + "Papers/PillowPaper").c_str());
    ui->DrawlPaper = image(s, (hud + "Papers/DrawlPaper").c_str());
    ui->FridgePaper = image(s, (hud + "Papers/FridgePaper").c_str());
    ui->CupBoardPaper = image(s, (hud + "Papers/CupBoardPaper").c_str());
    ui->WoodenBoxPaper = image(s, (hud + "Papers/WoodenBoxPaper").c_str());
    if (eng::GameObject* b = s.findPath(hud + "Actions/ConversionBtn"))
        ui->ConversionBtn = b->getComponent<eng::Button>();
    ui->InteractableBtn = s.findPath(hud + "Actions/InteractableBtn");
    ui->ShootBtn = s.findPath(hud + "Actions/ShootBtn");
    ui->gunBtn = s.findPath(hud + "Actions/gunBtn");
    ui->FindKeyImage = s.findPath(hud + "FindKeyImage");
    if (ui->gunBtn && level) ui->gunBtn->setActive(level->Gun.button);

    puzzles::wireFrontDoor(s);
}

}  // namespace gameplay
