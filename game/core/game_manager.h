#pragma once
// The persistent game manager: holds the player's choices on the way to a level (mode, level),
// changes scenes by name, saves progress, applies the pause time scale and records won levels.
// It also carries the analytics forwarding operations (*_GA) and the advert placement
// operations, which the advert kit fills in (game_manager_ads.cpp).
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/game_data.h"

class MonetizationData;

class GameManager : public eng::Component {
    ENG_COMPONENT(GameManager)
public:
    static inline eng::Ref<GameManager> instance;
    // Receives a paid-out rewarded advert; the gameplay panels set it while a level is open.
    static inline std::function<void()> rewardReceiver;

    GameData* Gdata = nullptr;
    MonetizationData* MData = nullptr;
    int LevelSelected = 0;  // 0-based level index, 0..14
    int ModeSelected = 0;   // 0 normal, 1 hard
    bool MmToLevelLoading = false;
    bool GamePaused = false;

    static constexpr float kPausedTimeScale = 0.0001f;

    // Takes effect after the current frame's handlers return.
    void ChangeScene(const std::string& sceneName);
    void SaveData();
    void WinLevel();
    void isGamePaused(bool status);
    void OnWatchVideoReward();

    // Analytics forwarding.
    void FirstLoading_GA();
    void MainMenu_GA();
    void LevelSelection_GA();
    void ModeSelection_GA();
    void GamePlay_GA();
    void LevelComplete_GA();
    void LevelFail_GA();

    // Advert placements (game_manager_ads.cpp).
    void FirstLoadingStart();
    void MainMenuStart();
    void SettingPanelAds();
    void InfoPanelAds();
    void ExitPanelAds();
    void ModeSelectionStart();
    void LevelSelectionStart();
    void LoadingStart();
    void GamePlayStart();
    void PauseBigBanner(bool status);
    void LevelCompleteBigBanner();
    void LevelFailBigBanner();
    void PlayBtnAd();
    void LevelBtnAd();
    void PauseBtnAd();
    void LevelCompleteAd();
    void LevelFailAd();
    void HomeBtnAd();
    void ExitBtnAd();
    void RewardedAd();

    void awake() override;
    // The game's sound holds while the application is in the background, as phone games do.
    void onApplicationPause(bool paused) override;

protected:
    void bindOperations() override;
};
