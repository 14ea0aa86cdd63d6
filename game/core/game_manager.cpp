/*
 * Keeps the selected level and mode across scene loads and offers saving, level unlocking, pausing
 * and analytics as operations called by name. A win changes the record behind Gdata in memory, and
 * SaveData hands over to PersistentDataManager to store it. The analytics operations pass on to
 * AnalyticsManager, which reads LevelSelected and ModeSelected back from here, so both must be
 * right before a level event is sent.
 */
#include "game/core/game_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "game/core/analytics_manager.h"
#include "game/core/persistent_data_manager.h"

// The strings are what callers look operations up by, so a renamed method must keep its string or
// those callers lose it.
void GameManager::bindOperations() {
    bind("SaveData", &GameManager::SaveData);
    bind("WinLevel", &GameManager::WinLevel);
    bind("OnWatchVideoReward", &GameManager::OnWatchVideoReward);
    bind("FirstLoading_GA", &GameManager::FirstLoading_GA);
    bind("MainMenu_GA", &GameManager::MainMenu_GA);
    bind("LevelSelection_GA", &GameManager::LevelSelection_GA);
    bind("ModeSelection_GA", &GameManager::ModeSelection_GA);
    bind("GamePlay_GA", &GameManager::GamePlay_GA);
    bind("LevelComplete_GA", &GameManager::LevelComplete_GA);
    bind("LevelFail_GA", &GameManager::LevelFail_GA);
    bind("FirstLoadingStart", &GameManager::FirstLoadingStart);
    bind("MainMenuStart", &GameManager::MainMenuStart);
    bind("SettingPanelAds", &GameManager::SettingPanelAds);
    bind("InfoPanelAds", &GameManager::InfoPanelAds);
    bind("ExitPanelAds", &GameManager::ExitPanelAds);
    bind("ModeSelectionStart", &GameManager::ModeSelectionStart);
    bind("LevelSelectionStart", &GameManager::LevelSelectionStart);
    bind("LoadingStart", &GameManager::LoadingStart);
    bind("GamePlayStart", &GameManager::GamePlayStart);
    bind("LevelCompleteBigBanner", &GameManager::LevelCompleteBigBanner);
    bind("LevelFailBigBanner", &GameManager::LevelFailBigBanner);
    bind("PlayBtnAd", &GameManager::PlayBtnAd);
    bind("LevelBtnAd", &GameManager::LevelBtnAd);
    bind("PauseBtnAd", &GameManager::PauseBtnAd);
    bind("LevelCompleteAd", &GameManager::LevelCompleteAd);
    bind("LevelFailAd", &GameManager::LevelFailAd);
    bind("HomeBtnAd", &GameManager::HomeBtnAd);
    bind("ExitBtnAd", &GameManager::ExitBtnAd);
    bind("RewardedAd", &GameManager::RewardedAd);
    // Bool arguments arrive as numbers from buttons: non-zero is true.
    bindOperation("isGamePaused", [this](eng::OpArg a) { isGamePaused(a.value != 0.0); });
    bindOperation("PauseBigBanner", [this](eng::OpArg a) { PauseBigBanner(a.value != 0.0); });
}

void GameManager::awake() {
    // The first instance stays with its selections; a later one destroys its own object and leaves
    // the slot alone.
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
    eng::engine().scenes().dontDestroyOnLoad(gameObject());
}

void GameManager::onApplicationPause(bool paused) {
    // Pauses the sound only: timeScale and GamePaused belong to isGamePaused and are not touched
    // here.
    if (eng::AudioSystem* audio = eng::AudioSystem::current()) audio->setPaused(paused);
}

void GameManager::ChangeScene(const std::string& sceneName) { eng::engine().scenes().loadScene(sceneName); }

void GameManager::SaveData() { PersistentDataManager::instance->SaveGameData(); }

void GameManager::WinLevel() {
    // Without this exit, any other mode would fall into the hard-mode counter chosen below.
    if (ModeSelected != 0 && ModeSelected != 1) return;
    // A reference, so the increment lands in the progress record itself. With the counter at 4,
    // winning level index 4 raises it to 5, while replaying index 2 leaves it at 4. At 14 it stays
    // put. Nothing is saved here; that takes a separate SaveData call.
    int32_t& counter = ModeSelected == 0 ? Gdata->LevelCompletedM0 : Gdata->LevelCompletedM1;
    // Only winning the newest unlocked level of the mode unlocks the next; level 15 is the last.
    if (LevelSelected == counter && counter <= 13) ++counter;
}

void GameManager::isGamePaused(bool status) {
    // Not 0: timers and tweens crawl instead of stopping, as the panels expect.
    eng::engine().time().timeScale = status ? kPausedTimeScale : 1.0f;
    GamePaused = status;
}

void GameManager::OnWatchVideoReward() {
    // The receiver is a callable that may be empty; in that case the reward goes to nobody and
    // only the log line remains.
    if (rewardReceiver)
        rewardReceiver();
    else
        eng::log("GameManager: rewarded advert paid out with no level open to receive it");
}

// These forwarders go through AnalyticsManager::instance, which its awake() fills, so that must
// have run before the first of them is called.
void GameManager::FirstLoading_GA() { AnalyticsManager::instance->GA_FirstLoading(); }
void GameManager::MainMenu_GA() { AnalyticsManager::instance->GA_MainMenu(); }
void GameManager::LevelSelection_GA() { AnalyticsManager::instance->GA_LevelSelection(); }
void GameManager::ModeSelection_GA() { AnalyticsManager::instance->GA_ModeSelection(); }
void GameManager::GamePlay_GA() { AnalyticsManager::instance->GA_GamePlayStart(); }
void GameManager::LevelComplete_GA() { AnalyticsManager::instance->GA_LevelComplete(); }
void GameManager::LevelFail_GA() { AnalyticsManager::instance->GA_LevelFail(); }
