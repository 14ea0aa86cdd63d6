// GameManager's advert placement operations: each reads its placement switches from the shared
// configuration at the moment of the call and passes them to the mediation manager. They keep no
// state; with no mediation manager they ask for nothing. A game manager whose MData was not
// configured reads the shared record.
#include "game/core/game_manager.h"
#include "game/monetization/monetization_data.h"
#include "game/monetization/monetization_manager.h"

using AdMediation::MonetizationManager;

namespace {

// The pointer comes in by reference, so the shared record is written back into the game manager's
// MData and later calls find it there. It is filled before the instance is read, even when that
// instance turns out null, so a caller whose test passes can use MData without a check of its own.
MonetizationManager* mediation(MonetizationData*& data) {
    if (!data) data = &MonetizationData::shared();
    return MonetizationManager::instance.get();
}

}  // namespace

// The test on the returned manager guards both calls, and each switch is handed over as it stands:
// this code does not branch on it, so a banner that is switched off still leads to a call.
void GameManager::FirstLoadingStart() {
    if (auto* m = mediation(MData)) {
        m->ShowBanner(MData->FirstSceneB);
        m->ShowBigBanner(MData->FirstSceneBB);
    }
}

// No big banner switch is read for the main menu. The big banner is hidden whatever the
// configuration says, so one left by a settings, info or exit panel does not stay over the menu.
void GameManager::MainMenuStart() {
    if (auto* m = mediation(MData)) {
        m->ShowBanner(MData->MainMenuB);
        m->HideBigBanner();
    }
}

void GameManager::SettingPanelAds() {
    if (auto* m = mediation(MData)) {
        m->ShowBanner(MData->SettingB);
        m->ShowBigBanner(MData->SettingBB);
    }
}

void GameManager::InfoPanelAds() {
    if (auto* m = mediation(MData)) {
        m->ShowBanner(MData->InfoB);
        m->ShowBigBanner(MData->InfoBB);
    }
}

void GameManager::ExitPanelAds() {
    if (auto* m = mediation(MData)) {
        m->ShowBanner(MData->ExitB);
        m->ShowBigBanner(MData->ExitBB);
    }
}

void GameManager::ModeSelectionStart() {
    if (auto* m = mediation(MData)) {
        m->ShowBanner(MData->ModeSelectionB);
        m->HideBigBanner();
    }
}

void GameManager::LevelSelectionStart() {
    if (auto* m = mediation(MData)) {
        m->HideBigBanner();
        m->ShowBanner(MData->LevelSelectionB);
    }
}

void GameManager::LoadingStart() {
    if (auto* m = mediation(MData)) {
        m->ShowBigBanner(MData->LoadingBB);
        m->ShowBanner(MData->LoadingB);
    }
}

void GameManager::GamePlayStart() {
    if (auto* m = mediation(MData)) {
        m->HideBigBanner();
        m->ShowBanner(MData->GamePlayB);
    }
}

// Closing the pause panel goes back through GamePlayStart, which hides the big banner and asks for
// the gameplay banner again. PauseB and PauseBB are read when status is true.
void GameManager::PauseBigBanner(bool status) {
    if (!status) {
        GamePlayStart();
        return;
    }
    if (auto* m = mediation(MData)) {
        m->ShowBigBanner(MData->PauseBB);
        m->ShowBanner(MData->PauseB);
    }
}

void GameManager::LevelCompleteBigBanner() {
    if (auto* m = mediation(MData)) {
        m->ShowBanner(MData->CompleteB);
        m->ShowBigBanner(MData->CompleteBB);
    }
}

void GameManager::LevelFailBigBanner() {
    if (auto* m = mediation(MData)) {
        m->ShowBanner(MData->FailB);
        m->ShowBigBanner(MData->FailBB);
    }
}

void GameManager::PlayBtnAd() {
    if (auto* m = mediation(MData)) m->ShowInterstitial(MData->PlayBtnInt);
}

void GameManager::LevelBtnAd() {
    if (auto* m = mediation(MData)) m->ShowInterstitial(MData->LevelBtnInt);
}

void GameManager::PauseBtnAd() {
    if (auto* m = mediation(MData)) m->ShowInterstitial(MData->PauseBtnInt);
}

void GameManager::LevelCompleteAd() {
    if (auto* m = mediation(MData)) m->ShowInterstitial(MData->CompleteInt);
}

void GameManager::LevelFailAd() {
    if (auto* m = mediation(MData)) m->ShowInterstitial(MData->FailInt);
}

void GameManager::HomeBtnAd() {
    if (auto* m = mediation(MData)) m->ShowInterstitial(MData->HomeBtnInt);
}

void GameManager::ExitBtnAd() {
    if (auto* m = mediation(MData)) m->ShowInterstitial(MData->ExitBtnInt);
}

// This one does not go through mediation(), so it leaves MData as it was, possibly still null, and
// reads no placement switch.
void GameManager::RewardedAd() {
    // Whether a rewarded advert may show is the mediation manager's call (RewardedVideo).
    if (auto* m = MonetizationManager::instance.get()) m->ShowRewarded();
}
