/*
 * Turns a player's entry into at most one answer from the door. Entering sets waiting_, the stay
 * handler holds the request until the doorway is in sight, and leaving drops it; the hint picture
 * hides itself on a timer.
 */
#include "game/puzzles/open_door.h"

#include "engine/time/tween.h"
#include "game/level/ui_manager.h"
#include "game/puzzles/puzzle_links.h"
#include "game/puzzles/sight_gate.h"

void OpenDoor::onTriggerEnter(eng::GameObject& other) {
    if (!puzzles::IsPlayer(other)) return;
    waiting_ = true;
    // Tries at once, so a doorway already in view does not wait for the next stay call.
    onTriggerStay(other);
}

void OpenDoor::onTriggerStay(eng::GameObject& other) {
    if (!waiting_ || !puzzles::IsPlayer(other)) return;
    // The leaves belong to the doorway: shut, they do not hide it.
    const eng::GameObject* leaves = Door ? (Door->parent() ? Door->parent() : Door.get()) : nullptr;
    if (!puzzles::InPlainSight(other, gameObject(), leaves)) return;
    // Cleared before Open, so a locked door shows its picture once per entry instead of on every
    // stay call.
    waiting_ = false;
    Open();
}

void OpenDoor::onTriggerExit(eng::GameObject& other) {
    if (puzzles::IsPlayer(other)) waiting_ = false;
}

void OpenDoor::Open() {
    if (gameObject().compareTag("LockedDoor")) {
        if (UIManager* ui = UIManager::instance.get()) puzzles::SetActive(ui->FindKeyImage, true);
        return;
    }
    if (Door) eng::tweenLocalRotate(Door->transform(), DoorOpenPositions, 0.5f);
    puzzles::PlayClip(&AudioClipsSource::Door);
}

void FindKeyHint::bindOperations() { bind("Hide", &FindKeyHint::Hide); }

void FindKeyHint::onEnable() {
    // A hide still pending from an earlier showing would cut this one short.
    cancelInvoke("Hide");
    invoke("Hide", ShowSeconds);
}

void FindKeyHint::Hide() { gameObject().setActive(false); }
