/*
 * Recomputes the guidance from the papers found and friends freed on every update, keeping no
 * progress of its own. The remembered target and count serve only to skip markers and text that
 * are already right.
 */
#include "game/puzzles/rescue_guide.h"

#include "game/level/game_play_handler.h"
#include "game/puzzles/lock_system.h"
#include "game/puzzles/puzzle_links.h"
#include "game/puzzles/search_spots.h"

// The van takes precedence over any unfound paper. With only paper 0 found and its friend inside,
// the result is 5; once that friend is out, it is 1.
int RescueGuide::Pick(const PerCode& found, const PerCode& freed) {
    // A paper found whose friend is not out yet is in the player's hand, or its code has opened
    // the doors: either way the van is next.
    for (int i = 0; i < 5; ++i)
        if (found[i] && !freed[i]) return kVan;
    for (int i = 0; i < 5; ++i)
        if (!found[i]) return i;
    return kNothing;
}

std::string RescueGuide::CountLabel(int freed) { return "FRIENDS " + std::to_string(freed) + "/5"; }

void RescueGuide::onEnable() {
    // Neither value can match a real target or count, so the first update after enabling writes
    // both afresh.
    pointed_ = -2;
    counted_ = -1;
    puzzles::SetActive(FriendsPlate, true);
}

void RescueGuide::onDisable() {
    point(kNothing);
    puzzles::SetActive(FriendsPlate, false);
}

void RescueGuide::point(int target) {
    if (target == pointed_) return;
    pointed_ = target;
    GamePlayHandler* level = GamePlayHandler::instance.get();
    if (!level) return;
    const eng::Ref<eng::GameObject>* targets[] = {&level->PillowPaper,   &level->DrawlPaper,      &level->FridgePaper,
                                                  &level->CupBoardPaper, &level->WoodennBoxPaper, &level->SausageVan};
    // Switches all six, so the previous marker goes off as the new one comes on; kNothing matches
    // no index and clears them all.
    for (int i = 0; i <= kVan; ++i) puzzles::SetMarker(*targets[i], i == target);
}

void RescueGuide::update() {
    const LockSystem* lock = LockSystem::OfLevel();
    if (!lock) return;
    PerCode found{}, freed{};
    for (int i = 0; i < 5; ++i) {
        found[i] = PaperFound(i);
        freed[i] = lock->FriendFreed(i);
    }
    point(Pick(found, freed));
    const int out = lock->FriendsFreed();
    if (out != counted_ && FriendsText) {
        FriendsText->setText(CountLabel(out));
        counted_ = out;
    }
}
