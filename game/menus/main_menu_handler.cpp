/*
 * Drives the main menu: its buttons swap panels, flip the sound switches, open outside links,
 * start the game or quit. Entering the scene copies the sound service's settings into the two
 * status flags, and the switches are drawn from those flags from then on. Closing a panel repeats
 * the MainMenuStart() call made on entry. Link failures arrive by two routes, an immediate refusal
 * or a flag that update() polls, and both end in the same timed notice.
 */
#include "game/menus/main_menu_handler.h"

#include "engine/platform/log.h"
#include "engine/platform/open_url.h"
#include "engine/scene/engine.h"
#include "game/core/audio_clips_source.h"
#include "game/core/button_click.h"
#include "game/core/game_manager.h"
#include "game/core/sound_manager.h"

namespace {
void click() { PlayButtonClick(); }
// An unassigned reference is skipped, so a scene may leave out a panel or a switch picture.
void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}
}  // namespace

void MainMenuHandler::bindOperations() {
    bind("PlayBtn", &MainMenuHandler::PlayBtn);
    bind("OpenSettingsBtn", &MainMenuHandler::OpenSettingsBtn);
    bind("CloseSettingsBtn", &MainMenuHandler::CloseSettingsBtn);
    bind("OpenInfoBtn", &MainMenuHandler::OpenInfoBtn);
    bind("CloseInfoBtn", &MainMenuHandler::CloseInfoBtn);
    bind("MusicEnable", &MainMenuHandler::MusicEnable);
    bind("EffectsEnable", &MainMenuHandler::EffectsEnable);
    bind("RateUsBtn", &MainMenuHandler::RateUsBtn);
    bind("PrivacyPolicyBtn", &MainMenuHandler::PrivacyPolicyBtn);
    bind("ExitButtonClick", &MainMenuHandler::ExitButtonClick);
    bind("yesBtn", &MainMenuHandler::yesBtn);
    bind("NoBtn", &MainMenuHandler::NoBtn);
    bind("GenericBtnClick", &MainMenuHandler::GenericBtnClick);
    bind("UpdateCoins", &MainMenuHandler::UpdateCoins);
    // Has to match the text that showLinkNotice() passes to cancelInvoke and invoke.
    bind("HideLinkNotice", &MainMenuHandler::HideLinkNotice);
}

void MainMenuHandler::awake() {
    if (!instance) instance = this;
}

void MainMenuHandler::start() {
    if (auto* sound = SoundManager::instance(); sound && AudioClipsSource::Instance)
        sound->PlayBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
    // The switches show what the sound service really does, not "on" on every visit.
    if (auto* sound = SoundManager::instance()) {
        musicStatus = sound->MusicEnabled();
        effectStatus = sound->EffectsEnabled();
    }
    showSwitches();
    UpdateCoins();
    GameManager::instance->MainMenu_GA();
    GameManager::instance->MainMenuStart();
}

// Each pair shows one picture at a time: with musicStatus false, musicOn is hidden and musicOff
// shown. Call it after every change of either flag.
void MainMenuHandler::showSwitches() {
    setActive(musicOn, musicStatus);
    setActive(musicOff, !musicStatus);
    setActive(soundOn, effectStatus);
    setActive(soundOff, !effectStatus);
}

void MainMenuHandler::PlayBtn() {
    click();
    GameManager* gm = GameManager::instance.get();
    gm->ChangeScene("Loading");
    gm->MmToLevelLoading = true;  // the switch happens after this handler returns
    gm->PlayBtnAd();
}

void MainMenuHandler::OpenSettingsBtn() {
    click();
    setActive(MainPanel, false);
    setActive(SettingPanel, true);
    GameManager::instance->SettingPanelAds();
}

void MainMenuHandler::CloseSettingsBtn() {
    click();
    setActive(SettingPanel, false);
    setActive(MainPanel, true);
    GameManager::instance->MainMenuStart();
}

void MainMenuHandler::OpenInfoBtn() {
    click();
    setActive(MainPanel, false);
    setActive(InfoPanel, true);
    GameManager::instance->InfoPanelAds();
}

void MainMenuHandler::CloseInfoBtn() {
    click();
    setActive(InfoPanel, false);
    setActive(MainPanel, true);
    GameManager::instance->MainMenuStart();
}

// Flips the flag first, so the picture and the sound service both receive the new value. Without a
// sound service the switch still changes on screen.
void MainMenuHandler::MusicEnable() {
    musicStatus = !musicStatus;
    showSwitches();
    if (auto* sound = SoundManager::instance()) sound->MusicEnabled(musicStatus);
    eng::log(std::string("Music Status") + (musicStatus ? "True" : "False"));
}

void MainMenuHandler::EffectsEnable() {
    effectStatus = !effectStatus;
    showSwitches();
    if (auto* sound = SoundManager::instance()) sound->EffectsEnabled(effectStatus);
}

void MainMenuHandler::RateUsBtn() { openLink(RateUsAndriod, "Rate us"); }

void MainMenuHandler::PrivacyPolicyBtn() { openLink(privacyPolicy, "Privacy policy"); }

// Only http and https addresses reach the system, and never through a shell; anything else is
// logged and refused by openUrl. Whatever stops a link, the player is told rather than left
// wondering whether the press registered.
void MainMenuHandler::openLink(const std::string& url, const char* which) {
    if (url.empty()) {
        eng::log(std::string(which) + ": no address configured");
        showLinkNotice();
        return;
    }
    // The callback gets its own share of the flag and does not touch this component, so it may
    // fire after the menu is gone. It only stores true; showing the notice is left to update().
    std::shared_ptr<std::atomic<bool>> failed = linkFailed_;
    if (!eng::openUrl(url, [failed] { failed->store(true); })) showLinkNotice();
}

void MainMenuHandler::update() {
    // The exchange reads and clears the flag in one step, so a failure is reported once and one
    // stored at the same moment is not lost.
    if (linkFailed_->exchange(false)) {
        eng::log("Link: the browser could not be started");
        showLinkNotice();
    }
}

void MainMenuHandler::showLinkNotice() {
    if (!linkNotice) return;
    linkNotice->setActive(true);
    // Drops a hide still pending from an earlier notice. Otherwise a second failure one second
    // before that hide was due would be visible for only one second.
    cancelInvoke("HideLinkNotice");
    invoke("HideLinkNotice", kLinkNoticeSeconds);
}

void MainMenuHandler::HideLinkNotice() { setActive(linkNotice, false); }

void MainMenuHandler::ExitButtonClick() {
    // The exit panel opens without hiding the main panel, which is why NoBtn() only has to close
    // it.
    setActive(exitPanel, true);
    click();
    GameManager::instance->ExitPanelAds();
    GameManager::instance->ExitBtnAd();
}

void MainMenuHandler::yesBtn() { eng::engine().requestQuit(); }

void MainMenuHandler::NoBtn() {
    setActive(exitPanel, false);
    GameManager::instance->MainMenuStart();
}

void MainMenuHandler::GenericBtnClick() { click(); }

void MainMenuHandler::UpdateCoins() {
    // Needs both the text and the game data; if either is null, the shown count stays as it was.
    if (coinsText && Gdata) coinsText->setText(std::to_string(Gdata->Coins));
}
