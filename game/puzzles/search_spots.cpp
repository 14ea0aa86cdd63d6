/*
 * Runs the searchable furniture: entering a spot's trigger volume goes through Offer, which shows
 * the spot's button if its condition holds, and leaving the volume hides it. The button's click
 * handler updates the flags, starts the movement and reveals the paper; in the chain spots it then
 * starts a routine that ends in PaperToHud. The chain's state lives in static flags that the
 * classes read and write on each other, so a change to one handler also affects when its
 * neighbours are offered.
 */
#include "game/puzzles/search_spots.h"

#include "engine/anim/legacy_animation.h"
#include "engine/time/tween.h"
#include "game/level/game_play_handler.h"
#include "game/level/ui_manager.h"
#include "game/puzzles/puzzle_links.h"

using puzzles::IsPlayer;
using puzzles::SetActive;

namespace {

// Well below the three seconds of kPaperToHudSeconds, so a door or drawer has finished moving
// before its paper appears on the HUD.
constexpr float kTweenSeconds = 0.5f;
constexpr float kPaperToHudSeconds = 3.0f;

// What every chain spot does once its paper has had time to come into view: the paper's picture
// on the HUD (and, for the first drawer, the pillow's picture off), the spot's own marker off and
// the van's on.
template <class Picture>
eng::Routine PaperToHud(Picture UIManager::*show, Picture UIManager::*hide,
                        eng::Ref<eng::GameObject> GamePlayHandler::*paperTarget) {
    // The parameters are member pointers held by value, and the managers are looked up only after
    // this wait, so no manager pointer is carried across the suspension.
    co_await eng::wait(kPaperToHudSeconds);
    if (UIManager* ui = UIManager::instance.get()) {
        SetActive(ui->*show, true);
        // The first drawer passes PillowPaper here; the other spots pass a null member pointer,
        // which must not be applied to ui.
        if (hide) SetActive(ui->*hide, false);
    }
    // Tested apart from the UI, so the markers still move on when there is no UIManager.
    if (GamePlayHandler* level = GamePlayHandler::instance.get()) {
        puzzles::SetMarker(level->*paperTarget, false);
        puzzles::SetMarker(level->SausageVan, true);
    }
}

using HudPicture = decltype(UIManager::PillowPaper);

// The condition is judged once, at the moment of entry: a flag that changes while the player
// stands inside does not bring the button up until the next entry.
void Offer(const eng::Ref<eng::Button>& button, eng::GameObject& other, bool mayOpen) {
    if (IsPlayer(other) && mayOpen) SetActive(button, true);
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

// --- pillow: first in the chain ---

void RemovePillow::bindOperations() { bind("OnPillowRemoveClick", &RemovePillow::OnPillowRemoveClick); }

void RemovePillow::onTriggerEnter(eng::GameObject& other) { Offer(RemovePillowBtn, other, !PillowCheck); }
void RemovePillow::onTriggerExit(eng::GameObject&) { SetActive(RemovePillowBtn, false); }

void RemovePillow::OnPillowRemoveClick() {
    // This flag is what lets the first drawer be offered.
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

eng::Routine RemovePillow::WaitforAnimation() {
    // The picture type is spelled out because it cannot be deduced from a nullptr argument.
    return PaperToHud<HudPicture>(&UIManager::PillowPaper, nullptr, &GamePlayHandler::PillowPaper);
}

// --- first drawer ---

void openDraw::bindOperations() { bind("OnDrawOpenBtn", &openDraw::OnDrawOpenBtn); }

void openDraw::onTriggerEnter(eng::GameObject& other) {
    // With PillowCheck true and Drwal1Open false the button shows; after the click the two values
    // are swapped and the same test fails.
    Offer(OpenDrawBtn, other, !Drwal1Open && RemovePillow::PillowCheck);
}
void openDraw::onTriggerExit(eng::GameObject&) { SetActive(OpenDrawBtn, false); }

void openDraw::OnDrawOpenBtn() {
    Drwal1Open = true;
    RemovePillow::PillowCheck = false;
    puzzles::PlayClip(&AudioClipsSource::Drawl);
    // Axis 2 is z, so the drawer slides to local z 1.4 over half a second while x and y are left
    // alone.
    if (Drawal) eng::tweenLocalMoveAxis(Drawal->transform(), 2, kOpenZ, kTweenSeconds);
    SetActive(OpenDrawBtn, false);
    puzzles::RevealWithAnimation(PaperCode);
    startRoutine(WaitforAnimation());
}

eng::Routine openDraw::WaitforAnimation() {
    // The one spot that also takes an earlier picture down: the drawer's paper replaces the
    // pillow's on the HUD.
    return PaperToHud<HudPicture>(&UIManager::DrawlPaper, &UIManager::PillowPaper, &GamePlayHandler::DrawlPaper);
}

// --- fridge ---

void openFidgeDoor::bindOperations() { bind("OpenFridgeDoorOnClick", &openFidgeDoor::OpenFridgeDoorOnClick); }

void openFidgeDoor::onTriggerEnter(eng::GameObject& other) {
    Offer(OpenFridgeBtn, other, !FridgeCheck && openDraw::Drwal1Open);
}
void openFidgeDoor::onTriggerExit(eng::GameObject&) { SetActive(OpenFridgeBtn, false); }

void openFidgeDoor::OpenFridgeDoorOnClick() {
    SetActive(OpenFridgeBtn, false);
    // Passes the turn on: the drawer's flag goes down and the fridge's goes up, which is the state
    // the cupboard's trigger looks for.
    openDraw::Drwal1Open = false;
    FridgeCheck = true;
    puzzles::PlayClip(&AudioClipsSource::Door);
    if (FridgeDoor) eng::tweenLocalRotate(FridgeDoor->transform(), DoorOpenPositions, kTweenSeconds);
    puzzles::RevealWithAnimation(PaperCode);
    startRoutine(WaitforAnimation());
}

eng::Routine openFidgeDoor::WaitforAnimation() {
    return PaperToHud<HudPicture>(&UIManager::FridgePaper, nullptr, &GamePlayHandler::FridgePaper);
}

// --- cupboard ---

void OpenCupBoardDoor::bindOperations() { bind("OnCupBoardOpenBtn", &OpenCupBoardDoor::OnCupBoardOpenBtn); }

void OpenCupBoardDoor::onTriggerEnter(eng::GameObject& other) {
    // FridgeCheck is cleared by the click below, so this offer depends on the fridge having been
    // the latest spot opened.
    Offer(OpenCupBoardDoorBtn, other, !CupBoardDoorOpenCheck && openFidgeDoor::FridgeCheck);
}
void OpenCupBoardDoor::onTriggerExit(eng::GameObject&) { SetActive(OpenCupBoardDoorBtn, false); }

void OpenCupBoardDoor::OnCupBoardOpenBtn() {
    CupBoardDoorOpenCheck = true;
    openFidgeDoor::FridgeCheck = false;
    puzzles::PlayClip(&AudioClipsSource::Door);
    if (CupBoardDoor) eng::tweenLocalRotate(CupBoardDoor->transform(), OpenCupBoardDoorPositions, kTweenSeconds);
    SetActive(OpenCupBoardDoorBtn, false);
    puzzles::RevealWithAnimation(PaperCode);
    startRoutine(WaitforAnimation());
}

eng::Routine OpenCupBoardDoor::WaitforAnimation() {
    // WaitforAnimation has no wait of its own; it hands back the routine made by PaperToHud, which
    // startRoutine then runs.
    return PaperToHud<HudPicture>(&UIManager::CupBoardPaper, nullptr, &GamePlayHandler::CupBoardPaper);
}

// --- wooden box: last in the chain ---

void OpenWoodenBOx::bindOperations() { bind("OpenWoodenBoxOnClick", &OpenWoodenBOx::OpenWoodenBoxOnClick); }

void OpenWoodenBOx::onTriggerEnter(eng::GameObject& other) {
    Offer(OpenWoodenBoxBtn, other, !WoodenBoxCheck && OpenCupBoardDoor::CupBoardDoorOpenCheck);
}
void OpenWoodenBOx::onTriggerExit(eng::GameObject&) { SetActive(OpenWoodenBoxBtn, false); }

void OpenWoodenBOx::OpenWoodenBoxOnClick() {
    WoodenBoxCheck = true;
    // No later spot reads WoodenBoxCheck for its offer, so it stays set until ResetSearchChain
    // clears it.
    OpenCupBoardDoor::CupBoardDoorOpenCheck = false;
    puzzles::PlayClip(&AudioClipsSource::Door);
    SetActive(OpenWoodenBoxBtn, false);
    // The lids are tested and turned separately, each to its own angles, so a box with only one
    // lid assigned still opens that one.
    if (LeftDoor) eng::tweenLocalRotate(LeftDoor->transform(), LeftDoorOpenPositions, kTweenSeconds);
    if (RightDoor) eng::tweenLocalRotate(RightDoor->transform(), RightDoorOpenPositions, kTweenSeconds);
    puzzles::RevealWithAnimation(PaperCode);
    startRoutine(WaitforAnimation());
}

eng::Routine OpenWoodenBOx::WaitforAnimation() {
    return PaperToHud<HudPicture>(&UIManager::WoodenBoxPaper, nullptr, &GamePlayHandler::WoodennBoxPaper);
}

// --- second drawer: outside the chain ---

void openDraw2::bindOperations() { bind("OnDrawOpenBtn", &openDraw2::OnDrawOpenBtn); }

// Looks at its own flag alone, so the order of the chain has no influence here.
void openDraw2::onTriggerEnter(eng::GameObject& other) { Offer(OpenDrawBtn, other, !Drwal2Open); }
void openDraw2::onTriggerExit(eng::GameObject&) { SetActive(OpenDrawBtn, false); }

// Starts no routine and touches no chain flag, so the HUD pictures, the markers and the chain stay
// as they were.
void openDraw2::OnDrawOpenBtn() {
    Drwal2Open = true;
    if (Drawal) eng::tweenLocalMoveAxis(Drawal->transform(), 2, kOpenZ, kTweenSeconds);
    SetActive(OpenDrawBtn, false);
    puzzles::RevealWithAnimation(PaperCode);
}
