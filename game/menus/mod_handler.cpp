/*
 * Keeps one live controller for the mode screen and turns its buttons into a stored mode and a
 * scene change. awake() claims the shared instance or destroys its own object, and start() tests
 * the claim again so that a duplicate does not report the screen to GameManager a second time.
 */
#include "game/menus/mod_handler.h"

#include <string>

#include "engine/scene/engine.h"
#include "game/core/button_click.h"
#include "game/core/game_manager.h"

void ModHandler::bindOperations() {
    bind("SelectMod", &ModHandler::SelectMod);
    bind("BackBtn", &ModHandler::BackBtn);
    bind("UpdateCoins", &ModHandler::UpdateCoins);
}

void ModHandler::awake() {
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
}

void ModHandler::start() {
    if (instance.get() != this) return;
    if (hardModeBtn) hardModeBtn->interactable = true;  // both modes are always open
    GameManager::instance->ModeSelection_GA();
    GameManager::instance->ModeSelectionStart();
    UpdateCoins();
}

void ModHandler::SelectMod(int mod) {
    PlayButtonClick();
    // Stored before the scene change, so that the choice is in place when the next scene is built.
    GameManager::instance->ModeSelected = mod;
    GameManager::instance->ChangeScene("LevelSelection");
}

void ModHandler::BackBtn() {
    PlayButtonClick();
    GameManager::instance->ChangeScene("MainMenu");
}

void ModHandler::UpdateCoins() {
    if (coinsText && Gdata) coinsText->setText(std::to_string(Gdata->Coins));
}
