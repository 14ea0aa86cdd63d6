#include "game/menus/level_handler.h"

#include <algorithm>
#include <string>

#include "engine/scene/engine.h"
#include "game/core/button_click.h"
#include "game/core/game_manager.h"

void LevelHandler::bindOperations() {
    bind("ChangeLevel", &LevelHandler::ChangeLevel);
    bind("BackBtn", &LevelHandler::BackBtn);
    bind("Unlock_Levels", &LevelHandler::Unlock_Levels);
    bind("UpdateCoins", &LevelHandler::UpdateCoins);
}

void LevelHandler::awake() {
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
}

void LevelHandler::start() {
    if (instance.get() != this) return;
    Unlock_Levels();
    UpdateCoins();
    GameManager::instance->LevelSelection_GA();
    GameManager::instance->LevelSelectionStart();
}

bool LevelHandler::IsLevelOpen(int levelIndex) const {
    // Both modes' counters open a level, whichever mode is selected.
    return levelIndex <= Gdata->LevelCompletedM0 || levelIndex <= Gdata->LevelCompletedM1;
}

void LevelHandler::ChangeLevel(int levelIndex) {
    PlayButtonClick();
    if (!IsLevelOpen(levelIndex)) {
        shakePadlock(levelIndex);
        return;
    }
    GameManager* gm = GameManager::instance.get();
    gm->LevelSelected = levelIndex;
    gm->LevelBtnAd();
    gm->ChangeScene("Loading");
}

// The click alone does not tell the player why nothing happened: the padlock says it.
void LevelHandler::shakePadlock(int levelIndex) {
    const int overlay = levelIndex - 1;
    if (overlay < 0 || overlay >= static_cast<int>(lockedLevels.size()) || !lockedLevels[overlay]) return;
    eng::GameObject* padlock = lockedLevels[overlay]->find("Padlock");
    if (!padlock) return;
    padlockShake_.kill(true);  // a shake still running first settles where it began
    padlockShake_ = eng::shakeRotation(padlock->transform(), kPadlockShakeSeconds, glm::vec3(0.0f, 0.0f, 25.0f), 14);
}

void LevelHandler::BackBtn() {
    PlayButtonClick();
    GameManager::instance->ChangeScene("ModSelection");
}

void LevelHandler::Unlock_Levels() {
    int counter = GameManager::instance->ModeSelected != 0 ? Gdata->LevelCompletedM1 : Gdata->LevelCompletedM0;
    // A counter beyond the overlays (a damaged or edited record) hides them all rather than
    // reading past the end.
    int hide = std::clamp(counter, 0, static_cast<int>(lockedLevels.size()));
    for (int i = 0; i < hide; ++i)
        if (lockedLevels[i]) lockedLevels[i]->setActive(false);
}

void LevelHandler::UpdateCoins() {
    if (coinsText && Gdata) coinsText->setText(std::to_string(Gdata->Coins));
}
