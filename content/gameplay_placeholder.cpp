/*
 * Labels the screen with the chosen level and mode, and returns to the main menu through
 * GameManager.
 */
#include "content/gameplay_placeholder.h"

#include <string>

#include "game/core/button_click.h"
#include "game/core/game_manager.h"

void GamePlayPlaceholder::start() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !levelText) return;
    // LevelSelected counts from 0, so 4 shows "Level 5"; any mode but 0 reads Hard.
    levelText->setText("Level " + std::to_string(gm->LevelSelected + 1) +
                       (gm->ModeSelected == 0 ? " - Normal" : " - Hard"));
}

void GamePlayPlaceholder::MainMenuBtn() {
    PlayButtonClick();
    GameManager::instance->isGamePaused(false);
    GameManager::instance->ChangeScene("MainMenu");
}
