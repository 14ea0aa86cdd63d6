/*
 * Turns screen and level moments into progression events for an AnalyticsSink. Screen methods go
 * through screenEvent, which sends only while the matching flag in _GA is clear; level methods go
 * through levelEvent, which reads the level and mode from GameManager on each call.
 * GameManager::instance must therefore be set before a level event is sent.
 */
#include "game/core/analytics_manager.h"

#include "engine/scene/engine.h"
#include "game/core/analytics_sdk_sink.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_data_manager.h"

void AnalyticsManager::bindOperations() {
    bind("GA_FirstLoading", &AnalyticsManager::GA_FirstLoading);
    bind("GA_MainMenu", &AnalyticsManager::GA_MainMenu);
    bind("GA_LevelSelection", &AnalyticsManager::GA_LevelSelection);
    bind("GA_ModeSelection", &AnalyticsManager::GA_ModeSelection);
    bind("GA_CharacterSelection", &AnalyticsManager::GA_CharacterSelection);
    bind("GA_GarageSelection", &AnalyticsManager::GA_GarageSelection);
    bind("GA_GamePlayStart", &AnalyticsManager::GA_GamePlayStart);
    bind("GA_LevelComplete", &AnalyticsManager::GA_LevelComplete);
    bind("GA_LevelFail", &AnalyticsManager::GA_LevelFail);
}

void AnalyticsManager::awake() {
    // The first instance keeps the slot; a later one destroys its own object and returns before it
    // can replace it.
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
    eng::engine().scenes().dontDestroyOnLoad(gameObject());
}

void AnalyticsManager::start() {
    // Only the instance that claimed the slot in awake() initialises the SDK, so a duplicate
    // cannot do it a second time.
    if (instance.get() != this) return;
    sdk().initialize();
}

AnalyticsSink& AnalyticsManager::sdk() { return sink ? *sink : AnalyticsSdkSink::shared(); }

// With LevelSelected at 4 this gives 5 when isLevelStartingFrom0 is set and 4 when it is not.
int AnalyticsManager::GetLevelNumber() const {
    int level = GameManager::instance->LevelSelected;
    return isLevelStartingFrom0 ? level + 1 : level;
}

void AnalyticsManager::screenEvent(bool GA::*flag, const char* name) {
    if (!_GA || _GA->*flag) return;
    // Set before the save so that the stored flags include this event. With no
    // PersistentDataManager the flag holds for this process only.
    _GA->*flag = true;
    sdk().progression(ProgressionStatus::Start, {name});
    if (auto* pdm = PersistentDataManager::instance.get()) pdm->SaveAnalyticsData();
}

void AnalyticsManager::levelEvent(ProgressionStatus status, const std::string& prefix, const std::string& suffix) {
    LevelSelected = GetLevelNumber();
    // For level 3, a completion is named "Level3Completed" and a start "GameplayStartWithLevel3".
    std::string levelName = prefix + std::to_string(LevelSelected) + suffix;
    int mode = GameManager::instance->ModeSelected;
    // The mode goes first as the broader name. A mode other than 0 or 1 sends nothing.
    if (mode == 0) sdk().progression(status, {"Mode Easy", levelName});
    if (mode == 1) sdk().progression(status, {"Mode Hard", levelName});
    LevelSelected = 0;
}

void AnalyticsManager::GA_FirstLoading() { screenEvent(&GA::FirstLoading, "First_Loading"); }
void AnalyticsManager::GA_MainMenu() { screenEvent(&GA::MainMenu, "Main_Menu"); }
void AnalyticsManager::GA_LevelSelection() { screenEvent(&GA::LevelSelection, "Level_Selection"); }
void AnalyticsManager::GA_ModeSelection() { screenEvent(&GA::ModeSelection, "Mode_Selection"); }
void AnalyticsManager::GA_CharacterSelection() { screenEvent(&GA::CharacterSelection, "Character_Selection"); }
void AnalyticsManager::GA_GarageSelection() { screenEvent(&GA::GarageSelection, "Garage_Selection"); }

void AnalyticsManager::GA_GamePlayStart() { levelEvent(ProgressionStatus::Start, "GameplayStartWithLevel", ""); }
void AnalyticsManager::GA_LevelComplete() { levelEvent(ProgressionStatus::Complete, "Level", "Completed"); }
void AnalyticsManager::GA_LevelFail() { levelEvent(ProgressionStatus::Fail, "Level", "Failed"); }
