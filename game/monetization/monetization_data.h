#pragma once
// The advert configuration: which source to try first for each format, and which placements may
// show adverts. One instance for the process (MonetizationData::shared()), referenced by the
// mediation manager, the game manager and the remote configuration, never copied. Held in memory
// only; each download of the remote document overwrites every field.
//
// Priority numbers: 0 = network B, 1..6 = network A price tiers 0..5.
class MonetizationData {
public:
    bool isTesting = false;

    int PI1 = 1, PI2 = 2, PI3 = 3, PI4 = 4, PI5 = 5, PI6 = 6, PI7 = 0;  // interstitial slots
    int PB1 = 1, PB2 = 2, PB3 = 3, PB4 = 4, PB5 = 5, PB6 = 6;           // banner slots (unused)
    int PR1 = 1, PR2 = 2, PR3 = 3, PR4 = 4, PR5 = 5, PR6 = 6, PR7 = 0;  // rewarded slots
    int PBB1 = 1, PBB2 = 2, PBB3 = 3, PBB4 = 4, PBB5 = 5, PBB6 = 6;     // big banner slots (unused)

    // Interstitial placements.
    bool PlayBtnInt = true;
    bool LevelBtnInt = true;
    bool CompleteInt = true;
    bool FailInt = true;
    bool PauseBtnInt = true;
    bool HomeBtnInt = true;
    bool ExitBtnInt = true;

    // Banner placements.
    bool FirstSceneB = true;
    bool MainMenuB = true;
    bool SettingB = true;
    bool InfoB = true;
    bool ExitB = true;
    bool StoreB = true;
    bool LoadingB = true;
    bool LevelSelectionB = true;
    bool ModeSelectionB = true;
    bool CharacterSelectionB = true;
    bool GarageSelectionB = true;
    bool GamePlayB = true;
    bool PauseB = true;
    bool CompleteB = true;
    bool FailB = true;
    bool WatchVideoB = true;
    bool OtherSceneB = true;

    bool RewardedVideo = true;  // rewarded adverts may be shown
    bool AppOpen = true;        // app-open advert on returning to the foreground

    // Big banner placements.
    bool FirstSceneBB = true;
    bool SettingBB = true;
    bool InfoBB = true;
    bool ExitBB = true;
    bool StoreBB = true;
    bool LoadingBB = true;
    bool LevelSelectionBB = true;
    bool ModeSelectionBB = true;
    bool CharacterSelectionBB = true;
    bool GarageSelectionBB = true;
    bool PauseBB = true;
    bool CompleteBB = true;
    bool FailBB = true;
    bool WatchVideoBB = true;
    bool OtherSceneBB = true;

    // The values the game ships with, which are also what a failed download leaves.
    static MonetizationData shipped() { return MonetizationData{}; }
    static MonetizationData& shared() {
        static MonetizationData record = shipped();
        return record;
    }
};
