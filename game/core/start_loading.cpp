/*
 * Runs the first scene on three timers started together: the progress reset after one second, the
 * first-loading calls after three, and the main menu once the bar has filled.
 */
#include "game/core/start_loading.h"

#include "engine/time/tween.h"
#include "game/core/game_manager.h"

void StartLoading::bindOperations() {
    bind("WaitForDataFetchFromStore", &StartLoading::WaitForDataFetchFromStore);
    bind("ShowNecessary", &StartLoading::ShowNecessary);
}

void StartLoading::start() {
    // Both calls are scheduled before the bar is checked, so they do not depend on it.
    invoke("WaitForDataFetchFromStore", 1.0f);
    invoke("ShowNecessary", 3.0f);
    eng::Image* bar = LoadingFilImage.get();
    if (!bar) return;
    eng::tweenFloat(
        *bar, [bar] { return bar->fillAmount; }, [bar](float v) { bar->setFillAmount(v); }, 1.0f, kLoadingSeconds)
        .setEase(eng::Ease::Linear)
        .onComplete([] { GameManager::instance->ChangeScene("MainMenu"); });
}

void StartLoading::WaitForDataFetchFromStore() {
    if (!Gdata || !Gdata->FirstTime) return;
    // Not saved here: the reset reaches the store with the next save of the progress record.
    Gdata->LevelCompletedM0 = 0;
    Gdata->LevelCompletedM1 = 0;
    Gdata->Coins = 0;
    Gdata->TotalScores = 0;
    Gdata->PlayerName = std::string();
    Gdata->SetPlayerName = false;
    // Clearing the flag makes any later call return at the top, so progress earned since is not
    // wiped.
    Gdata->FirstTime = false;
}

void StartLoading::ShowNecessary() {
    GameManager::instance->FirstLoading_GA();
    GameManager::instance->FirstLoadingStart();
}
