#include "game/puzzles/search_spots.h"

#include "engine/anim/legacy_animation.h"
#include "engine/time/tween.h"
#include "game/level/ui_manager.h"
#include "game/puzzles/lock_system.h"
#include "game/puzzles/puzzle_links.h"
#include "game/puzzles/sight_gate.h"

using puzzles::IsPlayer;
using puzzles::SetActive;

namespace {

// Well below the three seconds of kPaperToHudSeconds, so a door or drawer has finished moving
// before its paper appears on the HUD.
constexpr float kTweenSeconds = 0.5f;
constexpr float kPaperToHudSeconds = 3.0f;

// What every chain spot does once its paper has had time to come into view: the paper's picture
// goes on the HUD, unless its code has already been typed at the van (the player read it off the
// paper as it rose). Guidance is the rescue guide's, which reads the flags.
template <class Picture>
eng::Routine PaperToHud(Picture UIManager::*show, int step) {
    co_await eng::wait(kPaperToHudSeconds);
    const LockSystem* lock = LockSystem::OfLevel();
    if (lock && lock->CodeTaken(step)) co_return;
    if (UIManager* ui = UIManager::instance.get()) SetActive(ui->*show, true);
}

using HudPicture = decltype(UIManager::PillowPaper);

// Shows the spot's button to the player in its volume while the spot may be opened and stands in
// plain sight; asked again every step the player stays, so the button follows the line of sight.
void Offer(const eng::Ref<eng::Button>& button, const eng::Component& spot, eng::GameObject& other, bool mayOpen) {
    if (IsPlayer(other)) SetActive(button, mayOpen && puzzles::InPlainSight(other, spot.gameObject()));
}

}  // namespace

// With all five flags false, the pillow is the only chain spot on offer, since each of the others
// needs its predecessor's flag. The second drawer keeps its flag per object, so it has no place
// here.
void ResetSearchChain() {
    RemovePillow::PillowCheck = false;
    openDraw::Drwal1Open = false;
    openFidgeDoor::FridgeCheck = false;
    OpenCupBoardDoor::CupBoardDoorOpenCheck = false;
    OpenWoodenBOx::WoodenBoxCheck = false;
}

bool PaperFound(int step) {
    switch (step) {
        case 0:
            return RemovePillow::PillowCheck;
        case 1:
            return openDraw::Drwal1Open;
        case 2:
            return openFidgeDoor::FridgeCheck;
        case 3:
            return OpenCupBoardDoor::CupBoardDoorOpenCheck;
        case 4:
            return OpenWoodenBOx::WoodenBoxCheck;
        default:
            return false;
    }
}

// --- pillow: the first code ---

void RemovePillow::bindOperations() { bind("OnPillowRemoveClick", &RemovePillow::OnPillowRemoveClick); }

void RemovePillow::onTriggerEnter(eng::GameObject& other) { Offer(RemovePillowBtn, *this, other, !PillowCheck); }
void RemovePillow::onTriggerExit(eng::GameObject&) { SetActive(RemovePillowBtn, false); }

void RemovePillow::OnPillowRemoveClick() {
    if (PillowCheck) return;  // opened once, it stays open
    PillowCheck = true;
    // The pillow's own clip moves it aside; no sound.
    if (pillow)
        if (auto* anim = pillow->getComponent<eng::LegacyAnimation>()) {
            anim->setEnabled(true);
            anim->play();
        }
    SetActive(RemovePillowBtn, false);
    puzzles::RevealWithAnimation(pillowPaper);
    startRoutine(WaitforAnimation());
}

eng::Routine RemovePillow::WaitforAnimation() { return PaperToHud<HudPicture>(&UIManager::PillowPaper, 0); }

// --- first drawer ---

void openDraw::bindOperations() { bind("OnDrawOpenBtn", &openDraw::OnDrawOpenBtn); }

void openDraw::onTriggerEnter(eng::GameObject& other) { Offer(OpenDrawBtn, *this, other, !Drwal1Open); }
void openDraw::onTriggerExit(eng::GameObject&) { SetActive(OpenDrawBtn, false); }

void openDraw::OnDrawOpenBtn() {
    if (Drwal1Open) return;  // opened once, it stays open
    Drwal1Open = true;
    puzzles::PlayClip(&AudioClipsSource::Drawl);
    if (Drawal) eng::tweenLocalMoveAxis(Drawal->transform(), 2, kOpenZ, kTweenSeconds);
    SetActive(OpenDrawBtn, false);
    puzzles::RevealWithAnimation(PaperCode);
    startRoutine(WaitforAnimation());
}

eng::Routine openDraw::WaitforAnimation() { return PaperToHud<HudPicture>(&UIManager::DrawlPaper, 1); }

// --- fridge ---

void openFidgeDoor::bindOperations() { bind("OpenFridgeDoorOnClick", &openFidgeDoor::OpenFridgeDoorOnClick); }

void openFidgeDoor::onTriggerEnter(eng::GameObject& other) { Offer(OpenFridgeBtn, *this, other, !FridgeCheck); }
void openFidgeDoor::onTriggerExit(eng::GameObject&) { SetActive(OpenFridgeBtn, false); }

void openFidgeDoor::OpenFridgeDoorOnClick() {
    if (FridgeCheck) return;  // opened once, it stays open
    SetActive(OpenFridgeBtn, false);
    FridgeCheck = true;
    puzzles::PlayClip(&AudioClipsSource::Door);
    if (FridgeDoor) eng::tweenLocalRotate(FridgeDoor->transform(), DoorOpenPositions, kTweenSeconds);
    puzzles::RevealWithAnimation(PaperCode);
    startRoutine(WaitforAnimation());
}

eng::Routine openFidgeDoor::WaitforAnimation() { return PaperToHud<HudPicture>(&UIManager::FridgePaper, 2); }

// --- cupboard ---

void OpenCupBoardDoor::bindOperations() { bind("OnCupBoardOpenBtn", &OpenCupBoardDoor::OnCupBoardOpenBtn); }

void OpenCupBoardDoor::onTriggerEnter(eng::GameObject& other) {
    Offer(OpenCupBoardDoorBtn, *this, other, !CupBoardDoorOpenCheck);
}
void OpenCupBoardDoor::onTriggerExit(eng::GameObject&) { SetActive(OpenCupBoardDoorBtn, false); }

void OpenCupBoardDoor::OnCupBoardOpenBtn() {
    if (CupBoardDoorOpenCheck) return;  // opened once, it stays open
    CupBoardDoorOpenCheck = true;
    puzzles::PlayClip(&AudioClipsSource::Door);
    if (CupBoardDoor) eng::tweenLocalRotate(CupBoardDoor->transform(), OpenCupBoardDoorPositions, kTweenSeconds);
    SetActive(OpenCupBoardDoorBtn, false);
    puzzles::RevealWithAnimation(PaperCode);
    startRoutine(WaitforAnimation());
}

eng::Routine OpenCupBoardDoor::WaitforAnimation() { return PaperToHud<HudPicture>(&UIManager::CupBoardPaper, 3); }

// --- wooden box: the fifth code ---

void OpenWoodenBOx::bindOperations() { bind("OpenWoodenBoxOnClick", &OpenWoodenBOx::OpenWoodenBoxOnClick); }

void OpenWoodenBOx::onTriggerEnter(eng::GameObject& other) { Offer(OpenWoodenBoxBtn, *this, other, !WoodenBoxCheck); }
void OpenWoodenBOx::onTriggerExit(eng::GameObject&) { SetActive(OpenWoodenBoxBtn, false); }

void OpenWoodenBOx::OpenWoodenBoxOnClick() {
    if (WoodenBoxCheck) return;  // opened once, it stays open
    WoodenBoxCheck = true;
    puzzles::PlayClip(&AudioClipsSource::Door);
    SetActive(OpenWoodenBoxBtn, false);
    if (LeftDoor) eng::tweenLocalRotate(LeftDoor->transform(), LeftDoorOpenPositions, kTweenSeconds);
    if (RightDoor) eng::tweenLocalRotate(RightDoor->transform(), RightDoorOpenPositions, kTweenSeconds);
    puzzles::RevealWithAnimation(PaperCode);
    startRoutine(WaitforAnimation());
}

eng::Routine OpenWoodenBOx::WaitforAnimation() { return PaperToHud<HudPicture>(&UIManager::WoodenBoxPaper, 4); }

// --- second drawer: no code ---

void openDraw2::bindOperations() { bind("OnDrawOpenBtn", &openDraw2::OnDrawOpenBtn); }

void openDraw2::onTriggerEnter(eng::GameObject& other) { Offer(OpenDrawBtn, *this, other, !Drwal2Open); }
void openDraw2::onTriggerExit(eng::GameObject&) { SetActive(OpenDrawBtn, false); }

void openDraw2::OnDrawOpenBtn() {
    if (Drwal2Open) return;  // opened once, it stays open
    Drwal2Open = true;
    if (Drawal) eng::tweenLocalMoveAxis(Drawal->transform(), 2, kOpenZ, kTweenSeconds);
    SetActive(OpenDrawBtn, false);
    puzzles::RevealWithAnimation(PaperCode);
}
