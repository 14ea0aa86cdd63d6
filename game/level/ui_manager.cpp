/*
 * Runs the level's panels and decides how the level ends. claim() gives the outcome to the first
 * request and stops the clock; later requests are logged and dropped. A win goes on through
 * runLevelComplete() and the end cutscene, if there is one, to the complete panel, while a loss
 * goes straight to the failed panel. refreshScreen() works out from the panels and the play state
 * whether the HUD and the controls show, so the other methods change a panel first and then call
 * it. Buttons that load a scene first set the time scale back to 1.
 */
#include "game/level/ui_manager.h"

#include <string>

#include "engine/anim/timeline.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "game/core/audio_clips_source.h"
#include "game/core/button_click.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_data_manager.h"
#include "game/core/sound_manager.h"
#include "game/level/game_play_handler.h"
#include "game/level/text_fit.h"
#include "game/level/time_handler.h"

// invoke() finds its target by these names, so "HideLevelTitle" and "CompletePending" must stay
// the same here and at their calls.
void UIManager::bindOperations() {
    bind("PauseBtn", &UIManager::PauseBtn);
    bind("ClosePausePanel", &UIManager::ClosePausePanel);
    bind("ResumeBtn", &UIManager::ResumeBtn);
    bind("ShowObjectivePanel", &UIManager::ShowObjectivePanel);
    bind("MainMenuBtn", &UIManager::MainMenuBtn);
    bind("RestartBtn", &UIManager::RestartBtn);
    bind("NextBtn", &UIManager::NextBtn);
    // OpenLevelComplete is overloaded; the cast picks the version without a delay.
    bind("OpenLevelComplete", static_cast<void (UIManager::*)()>(&UIManager::OpenLevelComplete));
    bind("CompletePanelAfterCutCam", &UIManager::CompletePanelAfterCutCam);
    bind("OpenLevelFail", &UIManager::OpenLevelFail);
    bind("OpenWatchVideoPanel", &UIManager::OpenWatchVideoPanel);
    bind("WatchVideo", &UIManager::WatchVideo);
    bind("OnWatchVideoSuccessful", &UIManager::OnWatchVideoSuccessful);
    bind("CloseWatchVideoPanel", &UIManager::CloseWatchVideoPanel);
    bind("NoThanks", &UIManager::NoThanks);
    bind("OpenHintPanel", &UIManager::OpenHintPanel);
    bind("CloseHintPanel", &UIManager::CloseHintPanel);
    bind("GenericBtnClick", &UIManager::GenericBtnClick);
    bind("PlayOtherMode", &UIManager::PlayOtherMode);
    bind("ShowLevelTitle", &UIManager::ShowLevelTitle);
    bind("HideLevelTitle", &UIManager::HideLevelTitle);
    // The delayed completion, already claimed when it was asked for.
    bind("CompletePending", &UIManager::runLevelComplete);
}

void UIManager::awake() {
    if (!instance) instance = this;
}

void UIManager::start() {
    const Levels* found = GamePlayHandler::instance ? GamePlayHandler::instance->currentOrNull() : nullptr;
    // With no playable level nothing is set up: no hint text, no coins for the start, and no
    // reward receiver.
    if (!found) return;
    const Levels& level = *found;
    HintText->setText(level.ObjectiveText);
    level::fitFontSize(*HintText, HintText->fontSize, level::kSmallestReadableSize);
    GameData& data = *GameManager::instance->Gdata;
    data.Coins += kCoinsPerStart;
    CompleteCoinText->setText(std::to_string(data.Coins));
    // Read once here; ActiveCutCam() waits this long before the complete panel goes up.
    if (level.EndCutCam) EndCamLenght = static_cast<float>(level.EndCutCam->getComponent<eng::Timeline>()->duration());
    // A rewarded advert that pays out while this level is open continues it.
    eng::Ref<UIManager> self(this);
    // The receiver is static and can be called after this object has gone, hence the handle and
    // its check.
    GameManager::rewardReceiver = [self] {
        if (UIManager* ui = self.get()) ui->OnWatchVideoSuccessful();
    };
}

void UIManager::lateUpdate() { refreshScreen(); }

void UIManager::onDestroy() {
    // Only the registered instance clears the receiver, so destroying a second UIManager does not
    // cut off the first one.
    if (instance.get() == this) GameManager::rewardReceiver = nullptr;
}

// Relies on the scene's order: the HUD's canvas has to be on the first child of MainPanel,
// otherwise this returns null and setHud() does nothing.
eng::Canvas* UIManager::hudCanvas() const {
    eng::GameObject* first = MainPanel ? MainPanel->child(0) : nullptr;
    return first ? first->getComponent<eng::Canvas>() : nullptr;
}

// Goes by position too: the first child of the panel's window must be the Next button, so
// reordering the children in the scene changes what the last level disables.
eng::Button* UIManager::nextButton() const {
    eng::GameObject* window = LevelCompletePanel ? LevelCompletePanel->child(0) : nullptr;
    eng::GameObject* first = window ? window->child(0) : nullptr;
    return first ? first->getComponent<eng::Button>() : nullptr;
}

std::string UIManager::outcomeName() const {
    switch (outcome_) {
        case Outcome::Complete:
            return "complete";
        case Outcome::Fail:
            return "fail";
        case Outcome::None:
            break;
    }
    return "";
}

void UIManager::setHud(bool on) {
    // Runs every frame through lateUpdate(), so the canvas is written only when its state really
    // changes.
    if (eng::Canvas* c = hudCanvas(); c && c->enabled() != on) c->setEnabled(on);
}

void UIManager::setControls(bool on) {
    GamePlayHandler* gph = GamePlayHandler::instance.get();
    // The controls' canvas belongs to the play handler and may be absent, in which case there is
    // nothing to switch.
    if (eng::Canvas* c = gph ? gph->controlsCanvas() : nullptr; c && c->enabled() != on) c->setEnabled(on);
}

// Derives both states from scratch instead of toggling them, so calling it twice does no harm, and
// a player or camera switched off elsewhere is noticed at the next late update.
void UIManager::refreshScreen() {
    const GamePlayHandler* gph = GamePlayHandler::instance.get();
    auto up = [](const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); };
    const bool inControl = gph && gph->playing() && !outcomeShown_ && up(gph->Player) && up(gph->PlayerCamera);
    // The HUD stays up behind the hint and pin panels, while the controls go away under all four:
    // with the hint open this gives HUD on, controls off.
    setHud(inControl && !up(PausePanel) && !up(WatchVideoPanel));
    setControls(inControl && !up(PausePanel) && !up(WatchVideoPanel) && !up(HintPanel) && !up(PinPanel));
}

// Returns true to one caller per level. If the goal is reached and a catch follows, the catch gets
// false and the failed panel never opens over the win.
bool UIManager::claim(Outcome o, const char* request) {
    if (outcome_ != Outcome::None) {
        eng::log(std::string("UIManager: ") + request + " ignored, the level's outcome is " + outcomeName() +
                 " already");
        return false;
    }
    outcome_ = o;
    // The clock has no say any more: a time-out now would offer a continue of a level that is over.
    if (::TimeHandler* timer = ::TimeHandler::instance.get()) timer->check = false;
    return true;
}

// ---- pause ---------------------------------------------------------------------------------

void UIManager::PauseBtn() { openPause(true); }

// The panel is activated before refreshScreen() because that reads the panel's state; the other
// way round, the HUD would stay up until the next late update.
void UIManager::openPause(bool withAdvert) {
    eng::time().timeScale = 0.0f;
    PausePanel->setActive(true);
    refreshScreen();
    GameManager* gm = GameManager::instance.get();
    gm->isGamePaused(true);
    gm->PauseBigBanner(true);
    if (withAdvert) gm->PauseBtnAd();
}

void UIManager::ClosePausePanel() {
    eng::time().timeScale = 1.0f;
    PausePanel->setActive(false);
    refreshScreen();
    GameManager::instance->isGamePaused(false);
    GameManager::instance->PauseBigBanner(false);
}

void UIManager::ResumeBtn() {
    eng::time().timeScale = 1.0f;
    GameManager::instance->isGamePaused(false);
    ClosePausePanel();
}

// Handles only the way out. Coming back to the foreground undoes nothing, so the pause panel waits
// for the player to resume.
void UIManager::onApplicationPause(bool paused) {
    if (!paused) return;
    GamePlayHandler* gph = GamePlayHandler::instance.get();
    // Before play begins or after the outcome is decided there is no running level to stop.
    if (!gph || !gph->playing() || outcomeDecided()) return;
    // Already stopped behind a panel: that panel stays as it is.
    for (const auto& panel : {PausePanel, WatchVideoPanel, HintPanel, PinPanel})
        if (panel && panel->activeInHierarchy()) return;
    eng::log("UIManager: the game went to the background, pausing");
    openPause(false);
}

void UIManager::ShowObjectivePanel() { ObjectivePanel->setActive(true); }

void UIManager::ShowLevelTitle() {
    if (!LevelPlate) return;
    LevelPlate->setActive(true);
    invoke("HideLevelTitle", kLevelTitleSeconds);
}

void UIManager::HideLevelTitle() {
    if (LevelPlate) LevelPlate->setActive(false);
}

// ---- leaving -------------------------------------------------------------------------------

void UIManager::MainMenuBtn() {
    // The pause panel leaves the time scale at 0, and the next scene would otherwise begin with
    // time standing still.
    eng::time().timeScale = 1.0f;
    GameManager::instance->isGamePaused(false);
    GameManager::instance->ChangeScene("MainMenu");
    GameManager::instance->HomeBtnAd();
}

// LevelSelected is left alone, so the reloaded scene plays the same level.
void UIManager::RestartBtn() {
    eng::time().timeScale = 1.0f;
    GameManager::instance->isGamePaused(false);
    GameManager::instance->ChangeScene("GamePlay");
}

void UIManager::NextBtn() {
    eng::time().timeScale = 1.0f;
    GameManager* gm = GameManager::instance.get();
    // The button is disabled on the last level; a stray call stays on it rather than past the table.
    const int last = static_cast<int>(GamePlayHandler::instance->levels.size()) - 1;
    // With ten levels last is 9: from 8 the index moves to 9, and from 9 it stays, so the last
    // level is loaded again.
    if (gm->LevelSelected < last)
        ++gm->LevelSelected;
    else
        eng::log("UIManager: no level after the last one");
    gm->isGamePaused(false);
    gm->ChangeScene("GamePlay");
}

// ---- complete ------------------------------------------------------------------------------

void UIManager::OpenLevelComplete(float Delay) {
    // The win is claimed now, not when the delay is over, so a time-out or a catch in between can
    // no longer fail the level.
    if (!claim(Outcome::Complete, "complete")) return;
    // Calls the bound runLevelComplete() and not OpenLevelComplete(), whose own claim would be
    // refused by the one just made.
    invoke("CompletePending", Delay);
}

void UIManager::OpenLevelComplete() {
    if (!claim(Outcome::Complete, "complete")) return;
    runLevelComplete();
}

void UIManager::runLevelComplete() {
    // Set before refreshScreen(), which reads it to hide the HUD and the controls. During a
    // delayed completion it is still false, so both can stay up until this point.
    outcomeShown_ = true;
    refreshScreen();
    GamePlayHandler& gph = *GamePlayHandler::instance;
    gph.DeActivePlayer();
    const Levels& level = gph.current();
    level.LevelHandler->setActive(false);
    if (level.EndCutCam) {
        // The level's content and the player are already off here, so the cutscene runs without
        // them.
        level.EndCutCam->setActive(true);
        startRoutine(ActiveCutCam());
        eng::log("cut cam");
    } else {
        CompletePanelAfterCutCam();
        eng::log("no cam");
    }
}

eng::Routine UIManager::ActiveCutCam() {
    eng::log("Cutcam Start");
    // Waits while time still runs; the call that follows sets the time scale to 0.
    co_await eng::wait(EndCamLenght);
    CompletePanelAfterCutCam();
}

// Reached directly when the level has no end cutscene, otherwise when the wait for it is over.
void UIManager::CompletePanelAfterCutCam() {
    eng::time().timeScale = 0.0f;
    SoundManager* sound = SoundManager::instance();
    if (AudioClipsSource* clips = AudioClipsSource::Instance.get(); sound && clips)
        sound->PlayEffect(clips->LevelSuccessClip);
    LevelCompletePanel->setActive(true);
    GameManager* gm = GameManager::instance.get();
    if (CompleteText) CompleteText->setText(completeMessage());
    if (onLastLevel()) {
        // The mode is finished: the other mode is offered where Next would be.
        if (eng::Button* next = nextButton()) {
            // Disabled even when there is no other-mode button to replace it, so the last level's
            // panel cannot lead to a next one.
            next->interactable = false;
            if (OtherModeBtn) next->gameObject().setActive(false);
        }
        if (OtherModeBtn) OtherModeBtn->setActive(true);
    }
    gm->isGamePaused(true);
    gm->WinLevel();
    PersistentDataManager::instance->SaveGameData();
    gm->Gdata->Coins += kCoinsPerWin;
    CompleteCoinText->setText(std::to_string(gm->Gdata->Coins));
    gm->LevelComplete_GA();
    gm->LevelCompleteBigBanner();
    gm->LevelCompleteAd();
}

// ---- fail ----------------------------------------------------------------------------------

void UIManager::OpenLevelFail() {
    if (!claim(Outcome::Fail, "fail")) return;
    runLevelFail();
}

void UIManager::runLevelFail() {
    outcomeShown_ = true;
    refreshScreen();
    if (FailedText) {
        FailedText->setText(failedMessage());
        // The panel's own font size is the upper limit; a long message is set smaller, down to the
        // smallest readable size.
        level::fitFontSize(*FailedText, FailedText->fontSize, level::kSmallestReadableSize);
    }
    SoundManager* sound = SoundManager::instance();
    if (AudioClipsSource* clips = AudioClipsSource::Instance.get(); sound && clips)
        sound->PlayEffect(clips->LevelFailedClip);
    LevelFailed->setActive(true);
    GameManager* gm = GameManager::instance.get();
    gm->isGamePaused(true);
    PersistentDataManager::instance->SaveGameData();
    gm->LevelFail_GA();
    gm->LevelFailBigBanner();
    gm->LevelFailAd();
}

// ---- continue offer ------------------------------------------------------------------------

void UIManager::OpenWatchVideoPanel() {
    // An offer does not claim the outcome: the level stays undecided until a reward continues it
    // or NoThanks() fails it.
    if (outcomeDecided()) {
        eng::log("UIManager: continue offer ignored, the level's outcome is " + outcomeName() + " already");
        return;
    }
    WatchVideoPanel->setActive(true);
    refreshScreen();
    GameManager::instance->isGamePaused(true);
}

void UIManager::WatchVideo() { GameManager::instance->RewardedAd(); }

// The allowance comes from the level's full time, not from what was left: a 180 s level gives 60 s
// more, and a 60 s level gives 30 s, as a third of it would be under the minimum.
void UIManager::OnWatchVideoSuccessful() {
    // Without an open offer a reward must not reach Continue(), which would replace the time left
    // and restart the clock in the middle of play.
    if (!WatchVideoPanel || !WatchVideoPanel->activeSelf()) {
        eng::log("UIManager: a reward came with no continue offer open");
        return;
    }
    GameManager::instance->isGamePaused(false);
    CloseWatchVideoPanel();
    // A granted continue gives a fresh, shorter allowance; its expiry fails the level.
    if (::TimeHandler* timer = ::TimeHandler::instance.get())
        timer->Continue(::TimeHandler::ContinueAllowance(GamePlayHandler::instance->current().LevelTime));
}

void UIManager::CloseWatchVideoPanel() {
    GameManager::instance->isGamePaused(false);
    WatchVideoPanel->setActive(false);
    refreshScreen();
}

// The offer is closed first, so the failed panel does not come up together with it. The clock
// already stands at 0 by then, so the message is one for time running out.
void UIManager::NoThanks() {
    CloseWatchVideoPanel();
    OpenLevelFail();
}

// ---- hint ----------------------------------------------------------------------------------

void UIManager::OpenHintPanel() {
    HintPanel->setActive(true);
    refreshScreen();
    GameManager::instance->isGamePaused(true);
}

void UIManager::CloseHintPanel() {
    // Hidden before refreshScreen(), which then finds no hint panel in the way and can bring the
    // controls back.
    HintPanel->setActive(false);
    refreshScreen();
    GameManager::instance->isGamePaused(false);
}

void UIManager::GenericBtnClick() { PlayButtonClick(); }

void UIManager::PlayOtherMode() {
    eng::time().timeScale = 1.0f;
    GameManager* gm = GameManager::instance.get();
    // Switches between 0 and 1; a value other than 0 goes to 0.
    gm->ModeSelected = gm->ModeSelected == 0 ? 1 : 0;
    gm->isGamePaused(false);
    gm->ChangeScene("LevelSelection");
}

// ---- what the panels say -------------------------------------------------------------------

std::string UIManager::failedMessage() const {
    const ::TimeHandler* timer = ::TimeHandler::instance.get();
    GamePlayHandler* gph = GamePlayHandler::instance.get();
    const Levels* level = gph ? gph->currentOrNull() : nullptr;
    // Only a catch ends a level with time still on the clock.
    if (!timer || timer->timeLeft > 0.0f || !level) return "A monster caught you! Keep out of its sight and try again.";
    switch (level->Win) {
        case WinCondition::Rescue:
            return "Time ran out, and the friends are still locked in the van.";
        case WinCondition::Kill: {
            // The kill target is the size of the enemy list: with 5 enemies and 3 dead the text
            // says 2 monsters, and with 4 dead it takes the singular wording.
            const long left = static_cast<long>(level->Sausages.size()) - gph->DeadSausageCount;
            return left == 1 ? "Time ran out, and one monster is still out there."
                             : "Time ran out, and " + std::to_string(left) + " monsters are still out there.";
        }
        case WinCondition::Goal:
            return "Time ran out before you reached the green light.";
        case WinCondition::Van:
            return "Time ran out before you destroyed your target.";
        case WinCondition::Use:
            return "Time ran out before you switched it on.";
    }
    // Reached only when Win holds none of the listed values.
    return "Time ran out.";
}

bool UIManager::onLastLevel() const {
    const GameManager* gm = GameManager::instance.get();
    const GamePlayHandler* gph = GamePlayHandler::instance.get();
    // LevelSelected counts from 0, so with ten levels the last is 9. The test for an empty table
    // keeps an index of -1 from matching.
    return gm && gph && !gph->levels.empty() && gm->LevelSelected == static_cast<int>(gph->levels.size()) - 1;
}

std::string UIManager::completeMessage() const {
    const GameManager* gm = GameManager::instance.get();
    // The mode's own message is kept for its last level; the others, and a missing game manager,
    // get the general one.
    if (!gm || !onLastLevel()) return "Well done!";
    return gm->ModeSelected == 0 ? "You finished normal mode!" : "You finished hard mode!";
}
