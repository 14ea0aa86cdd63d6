#include "game/puzzles/player_manager.h"

#include <string>
#include <vector>

#include "engine/controls/first_person_controller.h"
#include "engine/controls/touch_controls.h"
#include "engine/input/key_code.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "engine/scene/screen.h"
#include "game/characters/enemy_script.h"
#include "game/level/game_play_handler.h"
#include "game/level/ui_manager.h"
#include "game/puzzles/interactables.h"
#include "game/puzzles/puzzle_links.h"
#include "game/puzzles/shot_flight.h"
#include "game/puzzles/sight_gate.h"

using puzzles::SetActive;

namespace {

constexpr glm::vec4 kOnTarget{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kNoTarget{1.0f, 1.0f, 1.0f, 1.0f};
// The gun of the level being played, as its entry in the level table gives it.
LevelGun CurrentGun() {
    GamePlayHandler* gph = GamePlayHandler::instance.get();
    const Levels* level = gph ? gph->currentOrNull() : nullptr;
    return level ? level->Gun : LevelGun{};
}

bool RocketLevel() { return CurrentGun().weapon == Weapon::Rocket; }

void SetCrossHair(glm::vec4 color) {
    UIManager* ui = UIManager::instance.get();
    if (ui && ui->CrossHair) ui->CrossHair->color = color;
}

}  // namespace

void PlayerManager::bindOperations() {
    bind("GunButtonClick", &PlayerManager::GunButtonClick);
    bind("ShootButtonClick", &PlayerManager::ShootButtonClick);
    bind("OnInteractableButton", &PlayerManager::OnInteractableButton);
}

void PlayerManager::start() {
    Cam = eng::Camera::main();
    if (CurrentGun().drawn) GunButtonClick();
}

void PlayerManager::update() {
    Run();
    SightRay();
}

void PlayerManager::Run() {
    if (auto* fpc = gameObject().getComponent<eng::FirstPersonController>())
        fpc->walking = !eng::TouchControls::getKey(eng::KeyCode::LeftShift);
}

void PlayerManager::SightRay() {
    if (!Cam) return;
    // Through the middle of the screen, where the cross-hair is.
    const glm::vec2 centre(eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f);
    const eng::Ray ray = Cam->screenPointToRay(centre);
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(ray.origin, ray.direction, RaycastRange, hit) || !hit.gameObject) return;
    eng::GameObject& seen = *hit.gameObject;
    Pickable = &seen;
    UIManager* ui = UIManager::instance.get();
    // A usable thing counts only in plain sight: not through a window, not round a corner of it.
    if (seen.compareTag("Pickable") && puzzles::InPlainSight(gameObject(), seen)) {
        SetCrossHair(kOnTarget);
        if (ui) SetActive(ui->InteractableBtn, true);
    } else if (seen.compareTag("Enemy") || seen.compareTag("Van")) {
        SetCrossHair(kOnTarget);
    } else {
        Pickable = nullptr;
        SetCrossHair(kNoTarget);
        if (ui) SetActive(ui->InteractableBtn, false);
    }
}

void PlayerManager::GunButtonClick() {
    UIManager* ui = UIManager::instance.get();
    if (IsGun) {
        SetActive(GunCam, false);
        IsGun = false;
        RaycastRange = kHolsteredRange;
        if (ui) SetActive(ui->ShootBtn, false);
        return;
    }
    SetActive(GunCam, true);
    IsGun = true;
    RaycastRange = kDrawnRange;
    eng::Ref<eng::GameObject> weapon = M4;
    if (RocketLevel()) {
        SetActive(M4, false);
        weapon = Rocket;
    }
    SetActive(weapon, true);
    if (ui) SetActive(ui->ShootBtn, true);
}

void PlayerManager::Fire() {
    const bool rocket = RocketLevel();
    puzzles::PlayClip(rocket ? &AudioClipsSource::ShootRocket : &AudioClipsSource::ShootM4);
    eng::ParticleSystem* flash = (rocket ? rocketFlash : muzzleFlash).get();
    if (flash) {
        std::vector<eng::ParticleSystem*> parts;  // the fire and whatever smoke goes with it
        flash->gameObject().getComponentsInChildren<eng::ParticleSystem>(parts);
        for (eng::ParticleSystem* p : parts) p->play();
    }
    if (!Cam) return;
    const glm::vec2 centre(eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f);
    const eng::Ray ray = Cam->screenPointToRay(centre);
    glm::vec3 to = ray.origin + ray.direction * RaycastRange;
    glm::vec3 normal(0.0f);
    std::string what = "nothing";
    bool onMonster = false;
    eng::RaycastHit hit;
    if (eng::Physics::raycast(ray.origin, ray.direction, RaycastRange, hit) && hit.gameObject) {
        to = hit.point;
        normal = hit.normal;
        what = hit.gameObject->name();
        onMonster = hit.gameObject->compareTag("Enemy");
    }
    // From the barrel the player sees, so the round crosses the view to the cross-hair's mark.
    const glm::vec3 from =
        flash && flash->gameObject().activeInHierarchy() ? flash->transform().position() : ray.origin;
    // A rifle round in a monster shows as its blood; a rocket blows up whatever it meets.
    if (const eng::GameObject* round = (rocket ? RocketRound : Tracer).get())
        ShotFlight::fire(*round, from, to, normal, rocket || !onMonster);
    eng::log(std::string("Shot: ") + (rocket ? "rocket" : "rifle") + " at " + what);
}

void PlayerManager::ShootButtonClick() {
    if (IsGun) Fire();
    eng::GameObject* target = Pickable.get();
    if (!target) {
        if (!IsGun) puzzles::PlayClip(&AudioClipsSource::emptyBullets);
        eng::log("Not Anything in Sight");
        return;
    }
    if (target->compareTag("Enemy")) {
        if (!IsGun) {
            // Not drawn (only a binding calls this then): the weapon's sound all the same.
            const bool rocket = RocketLevel();
            puzzles::PlayClip(rocket ? &AudioClipsSource::ShootRocket : &AudioClipsSource::ShootM4);
            if (!rocket && muzzleFlash) muzzleFlash->play();
        }
        if (auto* enemy = target->getComponent<EnemyScript>()) enemy->OnDie();
        target->setTag("Untagged");
    } else if (target->compareTag("Van")) {
        if (UIManager* ui = UIManager::instance.get()) ui->OpenLevelComplete();
    }
}

void PlayerManager::OnInteractableButton() {
    eng::GameObject* target = Pickable.get();
    Interactables* usable = target ? target->getComponent<Interactables>() : nullptr;
    if (!usable) {
        // The button can still be up while an enemy or a van is in sight: there is nothing to use.
        eng::log(std::string("Nothing to use in sight") + (target ? ": " + target->name() : ""));
        return;
    }
    usable->OnInteraction();
    UIManager* ui = UIManager::instance.get();
    if (ui) {
        SetActive(ui->InteractableBtn, false);
        ui->OpenLevelComplete(2.0f);
    }
    // Done even without a UIManager, so that the next cast hitting this object no longer offers
    // it.
    target->setTag("Untagged");
}
