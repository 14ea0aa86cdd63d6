/*
 * Swings a door open when the player enters its trigger, or shows the find-key hint if the door is
 * tagged as locked; the hint hides itself after ShowSeconds.
 */
#include "game/puzzles/open_door.h"

#include "engine/time/tween.h"
#include "game/level/ui_manager.h"
#include "game/puzzles/puzzle_links.h"

void OpenDoor::onTriggerEnter(eng::GameObject& other) {
    if (!puzzles::IsPlayer(other)) return;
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
