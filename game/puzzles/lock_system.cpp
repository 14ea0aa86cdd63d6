/*
 * Carries a rescue from typed digits to a freed friend. OKbtn sets one of the five code flags and
 * opens the doors; ActiveFriend later looks for a flag with no matching freed_ entry, and
 * ParticleForFreeFriend fills that entry and schedules CloseDoors. Until CloseDoors runs,
 * doorsOpen_ makes the keypad refuse further codes. One index, 0 to 4, ties together the code, its
 * paper, its HUD picture and its friend, so those lists must keep the same order.
 */
#include "game/puzzles/lock_system.h"

#include "engine/anim/legacy_animation.h"
#include "engine/platform/log.h"
#include "engine/time/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/level/game_play_handler.h"
#include "game/level/ui_manager.h"
#include "game/puzzles/puzzle_links.h"
#include "game/puzzles/search_spots.h"
#include "game/puzzles/sight_gate.h"

using puzzles::BoolText;
using puzzles::SetActive;

namespace {

constexpr float kDoorSeconds = 0.5f;
// Counted from the moment the friend is freed; the doors start to close when it runs out.
constexpr float kRescueShotSeconds = 2.0f;

void SetLegacyAnimation(eng::GameObject& go, bool on) {
    if (auto* anim = go.getComponent<eng::LegacyAnimation>()) anim->setEnabled(on);
}

}  // namespace

// ParticleForFreeFriend schedules CloseDoors by the string given here, so the two spellings must
// match.
void LockSystem::bindOperations() {
    bind("OpenPinPanel", &LockSystem::OpenPinPanel);
    bind("ClosePinPanel", &LockSystem::ClosePinPanel);
    bind("SetCode", &LockSystem::SetCode);
    bind("Del", &LockSystem::Del);
    bind("OKbtn", &LockSystem::OKbtn);
    bind("OpenVanDoorsOnClick", &LockSystem::OpenVanDoorsOnClick);
    bind("ActiveFriend", &LockSystem::ActiveFriend);
    bind("ParticleForFreeFriend", &LockSystem::ParticleForFreeFriend);
    bind("CloseDoors", &LockSystem::CloseDoors);
}

std::string LockSystem::display() const { return Code ? Code->text : std::string(); }
void LockSystem::setDisplay(const std::string& text) {
    if (Code) Code->setText(text);
}

// Scales the size by room over measured width. With a width of 400 the room is 376; text measuring
// 470 at size 96 comes back as 96 * 376 / 470 = 76.8. A rect of zero width keeps the full size.
float KeypadDisplay::FittedSize(const std::string& text, float fontSize, eng::FontStyle style, float width) {
    // Text is measured at one pixel a unit and drawn at the window's scale: keep a little room.
    const float room = width * 0.94f;
    const float wide = eng::Text::measure(text, fontSize, style).x;
    return wide > room && room > 0.0f ? fontSize * room / wide : fontSize;
}

void KeypadDisplay::lateUpdate() {
    auto* text = gameObject().getComponent<eng::Text>();
    auto* rect = gameObject().getComponent<eng::RectTransform>();
    if (!text || !rect) return;
    const float width = rect->size().x;
    // The size is compared too, so a change made to it elsewhere is fitted again. Fitting starts
    // from the base size, not the current one, so a shrunken entry grows back when digits are
    // deleted.
    if (text->fontSize == fitted_ && text->text == fittedText_ && text->style == fittedStyle_ &&
        width == fittedWidth_ && fontSize == fittedBase_)
        return;
    fitted_ = FittedSize(text->text, fontSize, text->style, width);
    text->fontSize = fitted_;
    fittedText_ = text->text;
    fittedStyle_ = text->style;
    fittedWidth_ = width;
    fittedBase_ = fontSize;
}

LockSystem* LockSystem::OfLevel() {
    GamePlayHandler* level = GamePlayHandler::instance.get();
    return level && level->SausageVan ? level->SausageVan->getComponent<LockSystem>() : nullptr;
}

// Gives OKbtn a flag it can write; null outside 0 to 4, so the step must be checked before the
// result is dereferenced.
bool* LockSystem::taken(int step) {
    bool* steps[] = {&First, &Second, &Third, &Forth, &Fifth};
    return step >= 0 && step < 5 ? steps[step] : nullptr;
}

bool LockSystem::CodeTaken(int step) const {
    const bool steps[] = {First, Second, Third, Forth, Fifth};
    return step >= 0 && step < 5 && steps[step];
}

bool LockSystem::FriendFreed(int step) const { return step >= 0 && step < 5 && freed_[step]; }

int LockSystem::FriendsFreed() const {
    int n = 0;
    for (bool f : freed_) n += f;
    return n;
}

// Returns the lowest such index. It is -1 again as soon as the friend is freed, while the doors
// are still open, which is why callers test doorsOpen_ as well.
int LockSystem::FriendWaiting() const {
    for (int i = 0; i < 5; ++i)
        if (CodeTaken(i) && !freed_[i]) return i;
    return -1;
}

bool LockSystem::HoldsUnusedPaper() const {
    for (int i = 0; i < 5; ++i)
        if (PaperFound(i) && !CodeTaken(i)) return true;
    return false;
}

void LockSystem::offerKeypad(eng::GameObject& other) {
    if (!puzzles::IsPlayer(other)) return;
    if (!puzzles::InPlainSight(other, gameObject())) {
        SetActive(OpenVanDoorBtn, false);
        return;
    }
    // This test only shows the button. Hiding it is left to the sight check above, to leaving the
    // volume and to the doors opening.
    if (HoldsUnusedPaper() && FriendWaiting() < 0 && !doorsOpen_) SetActive(OpenVanDoorBtn, true);
}

void LockSystem::onTriggerEnter(eng::GameObject& other) {
    if (!puzzles::IsPlayer(other)) return;
    std::string line;
    for (int i = 0; i < 5; ++i) line += (i ? " " : "") + BoolText(PaperFound(i));
    offerKeypad(other);
    eng::log(line);
}

// A player who stays at the rear after a rescue, with more papers in hand, is offered the keypad
// again as soon as the doors have closed.
void LockSystem::onTriggerStay(eng::GameObject& other) { offerKeypad(other); }

void LockSystem::onTriggerExit(eng::GameObject&) { SetActive(OpenVanDoorBtn, false); }

void LockSystem::OpenPinPanel() { puzzles::SetControlsCanvas(false); }
void LockSystem::ClosePinPanel() { puzzles::SetControlsCanvas(true); }

// The error text is dropped before the first new digit: "CodeError" then 7 gives "7", and 4 after
// that gives "74".
void LockSystem::SetCode(int num) {
    std::string text = display();
    if (text == kCodeError) text.clear();
    setDisplay(text + std::to_string(num));
}

void LockSystem::Del() {
    std::string text = display();
    // pop_back on an empty string is undefined behaviour.
    if (!text.empty()) {
        text.pop_back();
        setDisplay(text);
    }
}

// The whole entry must equal a code: "5093" gives step 2, while anything longer or shorter leaves
// -1. A wrong code, a used one and one whose paper is not found all get the same error, and the
// panel stays open for another try.
void LockSystem::OKbtn() {
    const std::string entered = display();
    int step = -1;
    for (int i = 0; i < 5; ++i)
        if (entered == kCodes[i]) step = i;
    // A code is taken once, only from a paper the player has found, and not while a friend still
    // waits in the open van.
    const bool accepted = step >= 0 && PaperFound(step) && !CodeTaken(step) && FriendWaiting() < 0 && !doorsOpen_;
    // The flag must be set before OpenVanDoorsOnClick runs, because that method reads it to decide
    // which paper pictures to remove. The range test inside accepted keeps taken() from returning
    // null here.
    if (accepted) {
        *taken(step) = true;
        if (step == 1) eng::log("Second Friend azad");
    }
    if (accepted) {
        puzzles::SetControlsCanvas(true);
        OpenVanDoorsOnClick();
        setDisplay("");
        puzzles::PlayClip(&AudioClipsSource::Door);
        return;
    }
    setDisplay(kCodeError);
    puzzles::PlayClip(&AudioClipsSource::IncorectPassword);
    // The keypad's window (the first child of the panel's first child) shakes.
    UIManager* ui = UIManager::instance.get();
    if (ui && ui->PinPanel)
        if (eng::GameObject* frame = ui->PinPanel->child(0))
            if (eng::GameObject* window = frame->child(0))
                eng::shakeRotation(window->transform(), 1.0f, glm::vec3(90.0f), 10, 90.0f, true);
}

void LockSystem::OpenVanDoorsOnClick() {
    ClosePinPanel();
    SetActive(OpenVanDoorBtn, false);
    if (LeftDoor) eng::tweenLocalRotate(LeftDoor->transform(), LeftDoorOpenPositions, kDoorSeconds);
    eng::Tween right;
    if (RightDoor) right = eng::tweenLocalRotate(RightDoor->transform(), RightDoorOpenPositions, kDoorSeconds);
    // Set as the swing starts, not when it ends, so no second code can be accepted in between.
    doorsOpen_ = true;
    // The papers whose codes have been used leave the HUD; the others stay in the player's hand.
    if (UIManager* ui = UIManager::instance.get()) {
        // In the codes' order, since CodeTaken(i) decides the fate of picture i.
        const eng::Ref<eng::Image>* pictures[] = {&ui->PillowPaper, &ui->DrawlPaper, &ui->FridgePaper,
                                                  &ui->CupBoardPaper, &ui->WoodenBoxPaper};
        for (int i = 0; i < 5; ++i)
            if (CodeTaken(i)) SetActive(*pictures[i], false);
    }
    // Holds a handle rather than a bare this, because the callback may run half a second later,
    // when the lock could already be gone.
    auto showCaptive = [self = eng::Ref<LockSystem>(this)] {
        LockSystem* lock = self.get();
        if (!lock) return;
        eng::log("Second Check ki value" + BoolText(lock->Second));
        if (lock->HotDog) {
            puzzles::RevealWithAnimation(lock->HotDog);
        }
        SetActive(lock->ParticleRevolver, true);
    };
    // The captive appears once the right door has finished turning; with no right door there is no
    // tween to wait for, so it appears at once.
    if (RightDoor)
        right.onComplete(showCaptive);
    else
        showCaptive();
}

// Takes the lowest index that qualifies: with codes 0 and 2 taken and friend 0 out, friend 2 is
// chosen. When nobody qualifies, the doors and cameras are left as they are.
void LockSystem::ActiveFriend() {
    if (UIManager* ui = UIManager::instance.get()) SetActive(ui->ConversionBtn, false);

    // The friend whose paper was found and whose code was taken, and who is not out yet.
    const char* lines[] = {"Friend 1 azad hua", "Friend 2 azad hoo gya", nullptr, nullptr, nullptr};
    int chosen = -1;
    for (int i = 0; i < 5 && chosen < 0; ++i)
        if (PaperFound(i) && CodeTaken(i) && !freed_[i]) chosen = i;
    if (chosen < 0) {
        eng::log("Friend azad nhi hua");
        return;
    }
    ParticleForFreeFriend(chosen);
    if (lines[chosen]) eng::log(lines[chosen]);
}

void LockSystem::ParticleForFreeFriend(int i) {
    GamePlayHandler* level = GamePlayHandler::instance.get();
    // From here FriendWaiting no longer reports this friend, and only doorsOpen_ holds the keypad
    // back until CloseDoors.
    if (i >= 0 && i < 5) freed_[i] = true;
    if (level) SetActive(level->PlayerCamera, false);
    SetActive(OnPlayerFreeCam, true);
    if (ParticleOnFree) {
        ParticleOnFree->gameObject().setActive(true);
        ParticleOnFree->play();
    }
    puzzles::PlayClip(&AudioClipsSource::MagicSound);
    // A Friends list shorter than five skips the missing entry, yet the rescue still counts.
    if (i >= 0 && i < static_cast<int>(Friends.size())) SetActive(Friends[i], true);
    eng::log(std::to_string(i) + "Friend active hua");
    if (HotDog) {
        // Switched off along with the object; RevealWithAnimation enables it again for the next
        // captive.
        SetLegacyAnimation(*HotDog, false);
        HotDog->setActive(false);
    }
    SetActive(ParticleRevolver, false);
    invoke("CloseDoors", kRescueShotSeconds);
}

// Undoes the rescue shot: the player's camera returns, the rescue camera and particles go off, and
// clearing doorsOpen_ lets the keypad be offered again.
void LockSystem::CloseDoors() {
    if (LeftDoor) eng::tweenLocalRotate(LeftDoor->transform(), DoorClosePosition, kDoorSeconds);
    if (RightDoor) eng::tweenLocalRotate(RightDoor->transform(), DoorClosePosition, kDoorSeconds);
    if (GamePlayHandler* level = GamePlayHandler::instance.get()) SetActive(level->PlayerCamera, true);
    SetActive(OnPlayerFreeCam, false);
    SetActive(ParticleOnFree, false);
    doorsOpen_ = false;
    // Checked here rather than when the friend is freed, so the last rescue shot plays out before
    // the level ends.
    if (FriendsFreed() == 5)
        if (UIManager* ui = UIManager::instance.get()) ui->OpenLevelComplete();
}

// Sight is tested again on each call, so the button goes away when the captive is hidden from a
// player still inside the volume.
void ConversionOfFriend::onTriggerStay(eng::GameObject& other) {
    if (!puzzles::IsPlayer(other)) return;
    if (UIManager* ui = UIManager::instance.get())
        SetActive(ui->ConversionBtn, puzzles::InPlainSight(other, gameObject()));
}

void ConversionOfFriend::onTriggerExit(eng::GameObject&) {
    if (UIManager* ui = UIManager::instance.get()) SetActive(ui->ConversionBtn, false);
}
