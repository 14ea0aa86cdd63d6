#pragma once
// UIManager: the gameplay screen. It owns the HUD and the pause, level-complete, level-failed,
// continue-offer (watch video) and hint panels, and the HUD widgets the puzzles and the player's
// actions switch (paper pictures, keypad panel, interact, shoot and rescue buttons, crosshair,
// find-the-key picture). It carries out the end of a level: the closing cutscene, the complete
// panel with its coins, saving and adverts, or the failed panel.
//
// A level has one outcome: the first request to complete or fail it stands, and later requests
// (a second win condition, a catch while a completion is pending) are logged and ignored, so
// coins, saves, analytics and adverts happen once.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"

namespace eng {
class Canvas;
}

class UIManager : public eng::Component {
    ENG_COMPONENT(UIManager)
public:
    static inline eng::Ref<UIManager> instance;

    // Coins credited when the level starts, and again when it is won.
    static constexpr int kCoinsPerStart = 250;
    static constexpr int kCoinsPerWin = 250;

    GameData* Gdata = nullptr;
    eng::Ref<eng::GameObject> TempCam;  // the view behind the objective panel
    eng::Ref<eng::Text> CompleteCoinText;
    eng::Ref<eng::Text> TimeText;
    eng::Ref<eng::Text> HintText;
    eng::Ref<eng::Image> CrossHair;
    eng::Ref<eng::GameObject> FindKeyImage;
    eng::Ref<eng::GameObject> MainPanel;           // HUD root; its first child carries the HUD canvas
    eng::Ref<eng::GameObject> LevelCompletePanel;  // Next button on the first child of its first child
    eng::Ref<eng::GameObject> PausePanel;
    eng::Ref<eng::GameObject> LevelFailed;
    eng::Ref<eng::GameObject> WatchVideoPanel;
    eng::Ref<eng::GameObject> PinPanel;        // keypad; first child of its first child shakes
    eng::Ref<eng::GameObject> ObjectivePanel;  // its first child is the window that shrinks on OK
    eng::Ref<eng::GameObject> HintPanel;
    eng::Ref<eng::Image> PillowPaper, DrawlPaper, FridgePaper, WoodenBoxPaper, CupBoardPaper;
    eng::Ref<eng::Button> ConversionBtn;
    eng::Ref<eng::GameObject> InteractableBtn;
    eng::Ref<eng::GameObject> ShootBtn;
    eng::Ref<eng::GameObject> gunBtn;
    // What the complete and failed panels say: set when they open, to fit the level and how it ended.
    eng::Ref<eng::Text> CompleteText;
    eng::Ref<eng::Text> FailedText;
    // On the complete panel of a mode's last level, in the Next button's place: the other mode.
    eng::Ref<eng::GameObject> OtherModeBtn;
    // The HUD's level title under the clock: up for the first seconds of play only, so it hides
    // nothing of the view (a code paper rising from the furniture) for long; the pause panel
    // names the level too.
    eng::Ref<eng::GameObject> LevelPlate;
    static constexpr float kLevelTitleSeconds = 5.0f;
    float EndCamLenght = 0.0f;  // seconds; the closing cutscene's length, set at start

    // The canvas on the first child of MainPanel, or null.
    eng::Canvas* hudCanvas() const;
    // The Next button of the complete panel, or null.
    eng::Button* nextButton() const;
    // True once the level's outcome (complete or fail) has been decided.
    bool outcomeDecided() const { return outcome_ != Outcome::None; }
    // "complete", "fail" or "" while the level is open.
    std::string outcomeName() const;
    // The failed panel's words for how this level was lost: caught, or out of time with the
    // level's goal not met.
    std::string failedMessage() const;
    // The complete panel's words: on a mode's last level, that the mode is finished.
    std::string completeMessage() const;

    // Shows the HUD and the on-screen controls exactly while the player plays: not before play,
    // not in a cutscene (a catch, a rescue shot: the player or the player's camera is off) and
    // not once an outcome panel shows; the HUD also goes under the pause panel and the continue
    // offer, the controls under those, the hint and the keypad. Run after every panel change and
    // every frame, so no handler's own switching can bring them back.
    void refreshScreen();
    // Puts the level title up for kLevelTitleSeconds; called when play begins.
    void ShowLevelTitle();
    void HideLevelTitle();

    void PauseBtn();
    void ClosePausePanel();
    void ResumeBtn();
    void ShowObjectivePanel();
    void MainMenuBtn();
    void RestartBtn();
    void NextBtn();
    void OpenLevelComplete();
    void OpenLevelComplete(float Delay);
    void CompletePanelAfterCutCam();
    void OpenLevelFail();
    void OpenWatchVideoPanel();
    void WatchVideo();
    void OnWatchVideoSuccessful();
    void CloseWatchVideoPanel();
    void NoThanks();
    void OpenHintPanel();
    void CloseHintPanel();
    void GenericBtnClick();
    // The complete panel's other-mode button: that mode's level selection.
    void PlayOtherMode();

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    // Going to the background during play opens the pause panel; coming back leaves it open.
    void onApplicationPause(bool paused) override;

protected:
    void bindOperations() override;

private:
    enum class Outcome { None, Complete, Fail };
    // Claims the level's one outcome; false (and a log line) when it was decided already.
    bool claim(Outcome o, const char* request);
    // True on the level table's last level, whose completion finishes the mode.
    bool onLastLevel() const;
    void runLevelComplete();
    void runLevelFail();
    void openPause(bool withAdvert);
    void setHud(bool on);
    void setControls(bool on);
    eng::Routine ActiveCutCam();
    Outcome outcome_ = Outcome::None;
    bool outcomeShown_ = false;  // the closing cutscene or an outcome panel has begun
};
