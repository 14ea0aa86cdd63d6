// The gameplay panels: objective, pause, level complete, level failed, the continue offer and the
// hint. Panels that come with the big banner (pause, complete, failed) keep their cards right of
// it; every card stays above the banner strip at the bottom centre.
#include <string>

#include "content/levels/level_parts.h"
#include "content/levels/level_ui_kit.h"
#include "content/menus/menu_style.h"
#include "content/menus/settings_panel_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "game/core/game_manager.h"
#include "game/level/objective_handler.h"
#include "game/level/ui_manager.h"

using namespace menu_style;

namespace level {
namespace {

// Rows of three place these at x offsets of -340, 0 and 340, which leaves 40 between neighbours
// and puts the outer edges at 490, inside kClearCard's half-width of 540. A wider button needs new
// offsets too.
constexpr glm::vec2 kButton{300.0f, 130.0f};
// Cards of the panels shown with the big banner: right of it, above the banner strip.
constexpr glm::vec2 kClearCard{1080.0f, 780.0f};
// Cards of the panels shown with the banner strip alone: a little above the centre.
constexpr glm::vec2 kCentre{0.0f, 70.0f};

// LevelSelected counts from zero and is shown from one, so level 0 in mode 0 gives "LEVEL 1  -
// NORMAL"; a mode other than 0 reads as HARD. The text is made once, while the panels are built,
// so a later change of level or mode does not reach a title already placed.
std::string levelTitle() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return "LEVEL";
    return "LEVEL " + std::to_string(gm->LevelSelected + 1) + (gm->ModeSelected == 0 ? "  -  NORMAL" : "  -  HARD");
}

// Centres the widget on the card and returns its text component, so that a caller can keep the
// address in the UIManager for words that are filled in later.
eng::Text& body(eng::Scene& s, eng::GameObject& card, const std::string& name, const std::string& content,
                glm::vec2 size, glm::vec2 position, float fontSize = 48.0f) {
    auto& go = widget(s, card, name, {0.5f, 0.5f}, size, position);
    return text(go, content, fontSize, kText, eng::TextAlign::MiddleCenter, false);
}

void objectivePanel(eng::Scene& s, eng::GameObject& canvasObject, UIManager& ui) {
    auto& card = panel(s, canvasObject, "ObjectivePanel", {1200.0f, 700.0f}, kCentre);
    // panel() returns the card, but it is the card's parent that goes into the UIManager, here and
    // in the other panels. Storing the card instead would leave the parent out of whatever is done
    // through that pointer.
    auto& shade = *card.parent();
    heading(s, card, levelTitle(), 1100.0f);
    auto& sub = widget(s, card, "Caption", {0.5f, 1.0f}, {1000.0f, 60.0f}, {0.0f, -135.0f});
    text(sub, "YOUR MISSION", 40.0f, kSoftText, eng::TextAlign::MiddleCenter, true);
    // Between the caption and OK; a long objective is set smaller to stay inside.
    auto& objective = body(s, card, "ObjectiveText", "", {1040.0f, 300.0f}, {0.0f, -5.0f}, 52.0f);
    // The handler has to exist before the OK button, which is wired to it by reference and by the
    // name of an operation.
    auto& handler = shade.addComponent<ObjectiveHandler>();
    handler._text = &objective;
    // Its operation plays the click itself.
    auto& ok = button(s, card, "OKbtn", "OK", handler, "ObjectPannelOKBtnClick", {0.5f, 0.5f}, {360.0f, 140.0f},
                      {0.0f, -250.0f}, kPlay);
    // OK starts inactive, so the panel comes up without it until something activates the object
    // held in handler.OkButton.
    ok.gameObject().setActive(false);
    handler.OkButton = &ok.gameObject();
    ui.ObjectivePanel = &shade;
}

void pausePanel(eng::Scene& s, eng::GameObject& canvasObject, UIManager& ui) {
    auto& card = panel(s, canvasObject, "PausePanel", kClearCard, kClearCentre);
    heading(s, card, "PAUSED", 1000.0f);
    auto& caption = widget(s, card, "LevelCaption", {0.5f, 1.0f}, {1000.0f, 60.0f}, {0.0f, -135.0f});
    text(caption, levelTitle(), 40.0f, kSoftText, eng::TextAlign::MiddleCenter, true);
    body(s, card, "PauseText", "The monsters are waiting too.", {980.0f, 120.0f}, {0.0f, 120.0f});
    // After the object's name and the label come the target and the name of its operation, given
    // as text. The compiler cannot match that text with the UIManager, so a renamed operation must
    // be changed here by hand. Object and operation may differ: "HomeBtn" runs "MainMenuBtn".
    panelButton(s, card, "ResumeBtn", "RESUME", ui, "ResumeBtn", {340.0f, -180.0f}, kButton, kPlay);
    panelButton(s, card, "RestartBtn", "RESTART", ui, "RestartBtn", {0.0f, -180.0f}, kButton, kAction);
    panelButton(s, card, "HomeBtn", "HOME", ui, "MainMenuBtn", {-340.0f, -180.0f}, kButton, kNeutral);
    ui.PausePanel = card.parent();
    // The player's settings open over the pause panel and close back to it.
    auto settings = buildSettingsPanel(s, canvasObject, "SettingsPanel", /*menuSwitches=*/false);
    // The target is the settings panel itself, not the UIManager, so that panel has to be built
    // before this button can be wired.
    button(s, card, "SettingsBtn", "SETTINGS", settings.panel, "Open", {0.5f, 0.5f}, {340.0f, 110.0f}, {0.0f, -20.0f},
           kNeutral, eng::OpArg::none(), 46.0f);
}

void completePanel(eng::Scene& s, eng::GameObject& canvasObject, UIManager& ui) {
    auto& card = panel(s, canvasObject, "LevelCompletePanel", kClearCard, kClearCentre);
    // The Next button comes first: the panel's first child's first child.
    panelButton(s, card, "NextBtn", "NEXT", ui, "NextBtn", {340.0f, -200.0f}, kButton, kPlay);
    heading(s, card, "LEVEL COMPLETE!", 1000.0f);
    ui.CompleteText = &body(s, card, "CompleteText", "Well done!", {980.0f, 90.0f}, {0.0f, 150.0f});
    auto& coins = widget(s, card, "CoinRow", {0.5f, 0.5f}, {420.0f, 110.0f}, {0.0f, 30.0f});
    // The last number given to each image in this row is half its widget's height: 55 for 110, 40
    // for 80 and 26 for 52. Change both together when resizing.
    image(coins, {0.0f, 0.0f, 0.0f, 0.35f}, 55.0f);
    auto& coin = widget(s, coins, "CoinIcon", {0.0f, 0.5f}, {80.0f, 80.0f}, {16.0f, 0.0f});
    image(coin, kCoin, 40.0f);
    image(widget(s, coin, "CoinRim", {0.5f, 0.5f}, {52.0f, 52.0f}), {0.95f, 0.62f, 0.10f, 1.0f}, 26.0f);
    auto& total = widget(s, coins, "CompleteCoinText", {1.0f, 0.5f}, {290.0f, 100.0f}, {-30.0f, 0.0f});
    ui.CompleteCoinText = &text(total, "0", 60.0f, kText, eng::TextAlign::MiddleRight, true);
    panelButton(s, card, "RestartBtn", "RESTART", ui, "RestartBtn", {0.0f, -200.0f}, kButton, kAction);
    panelButton(s, card, "HomeBtn", "HOME", ui, "MainMenuBtn", {-340.0f, -200.0f}, kButton, kNeutral);
    // After a mode's last level, in the Next button's place.
    const GameManager* gm = GameManager::instance.get();
    // Without a manager the mode counts as normal. The button names the mode that is not being
    // played, so mode 0 offers HARD, and the label stays as chosen here.
    const bool normal = !gm || gm->ModeSelected == 0;
    auto& other = panelButton(s, card, "OtherModeBtn", normal ? "HARD\nMODE" : "NORMAL\nMODE", ui, "PlayOtherMode",
                              {340.0f, -200.0f}, kButton, kAction, 44.0f);
    // It shares the offset (340, -200) with the Next button, so the two must not be active
    // together; whoever shows this one has to hide the other.
    other.gameObject().setActive(false);
    ui.OtherModeBtn = &other.gameObject();
    ui.LevelCompletePanel = card.parent();
}

void failedPanel(eng::Scene& s, eng::GameObject& canvasObject, UIManager& ui) {
    auto& card = panel(s, canvasObject, "LevelFailed", kClearCard, kClearCentre);
    heading(s, card, "LEVEL FAILED", 1000.0f);
    ui.FailedText = &body(s, card, "FailedText", "", {980.0f, 160.0f}, {0.0f, 100.0f});
    panelButton(s, card, "RestartBtn", "RESTART", ui, "RestartBtn", {180.0f, -180.0f}, kButton, kAction);
    panelButton(s, card, "HomeBtn", "HOME", ui, "MainMenuBtn", {-180.0f, -180.0f}, kButton, kNeutral);
    ui.LevelFailed = card.parent();
}

void watchVideoPanel(eng::Scene& s, eng::GameObject& canvasObject, UIManager& ui) {
    auto& card = panel(s, canvasObject, "WatchVideoPanel", kClearCard, kClearCentre);
    heading(s, card, "TIME'S UP!", 1000.0f);
    body(s, card, "WatchVideoText", "Watch a short video and get more time to finish the level.", {960.0f, 180.0f},
         {0.0f, 100.0f});
    panelButton(s, card, "WatchVideoBtn", "WATCH", ui, "WatchVideo", {200.0f, -180.0f}, {340.0f, 130.0f}, kPlay);
    panelButton(s, card, "NoThanksBtn", "NO THANKS", ui, "NoThanks", {-200.0f, -180.0f}, {340.0f, 130.0f}, kNeutral,
                42.0f);
    ui.WatchVideoPanel = card.parent();
}

void hintPanel(eng::Scene& s, eng::GameObject& canvasObject, UIManager& ui) {
    auto& card = panel(s, canvasObject, "HintPanel", {1200.0f, 640.0f}, kCentre);
    heading(s, card, "HINT", 1100.0f);
    // The text starts empty, so a hint has to be written through ui.HintText before the panel is
    // of use.
    ui.HintText = &body(s, card, "HintText", "", {1040.0f, 280.0f}, {0.0f, 10.0f}, 50.0f);
    panelButton(s, card, "CloseHintBtn", "GOT IT", ui, "CloseHintPanel", {0.0f, -220.0f}, {340.0f, 130.0f}, kPlay);
    ui.HintPanel = card.parent();
}

}  // namespace

// GameManager should hold the chosen level and mode before this runs, since the titles and the
// other-mode label are read during the build. The canvas object gets its components first, then
// each builder adds its panel beneath it and stores in `ui` the pointers through which the panels
// are reached later.
void buildPanels(eng::Scene& s, UIManager& ui) {
    auto& canvasObject = s.create(kPanelsCanvas);
    canvasObject.addComponent<eng::Canvas>().sortOrder = 20;
    canvasObject.addComponent<eng::RectTransform>().stretch();
    canvasObject.addComponent<eng::SafeAreaFrame>().referenceSize = kBox;
    objectivePanel(s, canvasObject, ui);
    pausePanel(s, canvasObject, ui);
    completePanel(s, canvasObject, ui);
    failedPanel(s, canvasObject, ui);
    watchVideoPanel(s, canvasObject, ui);
    hintPanel(s, canvasObject, ui);
}

}  // namespace level
