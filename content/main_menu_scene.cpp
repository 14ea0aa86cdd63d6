// "MainMenu": a big play button in the middle, settings / how-to-play / rate-us / privacy below
// it, exit in the corner, and the settings, information and exit panels over the menu.
#include "content/menu_style.h"
#include "content/scene_builders.h"
#include "game/core/game_settings.h"
#include "game/menus/main_menu_handler.h"

using namespace menu_style;

namespace {

// A labelled on/off switch: one button whose two child images (named after the handler's
// fields) show the state.
void soundSwitch(eng::Scene& s, eng::GameObject& card, MainMenuHandler& h, const std::string& label, float y,
                 const std::string& op, const std::string& onName, const std::string& offName,
                 eng::Ref<eng::GameObject>& on, eng::Ref<eng::GameObject>& off) {
    // The row's name comes from its label, so MUSIC gives "MUSICRow". At 130 high, rows 155 apart,
    // such as those at 95 and -60, keep a gap of 25.
    auto& row = widget(s, card, label + "Row", {0.5f, 0.5f}, {760.0f, 130.0f}, {0.0f, y});
    text(widget(s, row, "Label", {0.0f, 0.5f}, {400.0f, 120.0f}), label, 62.0f, kText, eng::TextAlign::MiddleLeft,
         true);
    // The button's own label stays empty because the ON and OFF images below carry the words.
    auto& b = button(s, row, op + "Btn", "", h, op, {1.0f, 0.5f}, {260.0f, 110.0f}, {0.0f, 0.0f}, kOff);
    // This relies on button() making a child named "Face"; the result is used without a null
    // check, so renaming that child breaks the switch.
    auto& face = *b.gameObject().find("Face");
    auto& onObject = fill(s, face, onName);
    image(onObject, kPlay, kCorner);
    text(fill(s, onObject, "Label"), "ON", 56.0f, kText, eng::TextAlign::MiddleCenter, true);
    auto& offObject = fill(s, face, offName);
    image(offObject, kOff, kCorner);
    text(fill(s, offObject, "Label"), "OFF", 56.0f, kText, eng::TextAlign::MiddleCenter, true);
    // Both images fill the same face, so just one may be active at a time. The switch is built
    // showing ON.
    offObject.setActive(false);
    // These references are the handler's own fields, passed in by the caller, so the handler can
    // swap the images without looking them up by name.
    on = &onObject;
    off = &offObject;
}

}  // namespace

void buildMainMenuScene(eng::Scene& s) {
    // The handler comes first because every button below is bound to it. The operations are plain
    // strings, so the compiler won't notice when one no longer matches the handler; rename both
    // together.
    auto& h = s.create("MainMenuHandler").addComponent<MainMenuHandler>();
    // The handler is pointed at the shared game data. The two addresses below are whatever the
    // current settings hold while the scene is being built.
    h.Gdata = &GameData::shared();
    h.RateUsAndriod = GameSettings::current().rateUsUrl;
    h.privacyPolicy = GameSettings::current().privacyPolicyUrl;

    auto& ui = canvas(s);
    background(s, ui);
    h.coinsText = &coinCounter(s, ui);

    auto& main = fill(s, ui, "MainPanel");
    title(s, main, "BANGER RESCUE", 140.0f, {0.0f, -90.0f});
    auto& tagline = widget(s, main, "Tagline", {0.5f, 1.0f}, {1400.0f, 80.0f}, {0.0f, -290.0f});
    text(tagline, "Find the codes, open the van, save your friends", 46.0f, kSoftText);
    // The explicit empty argument is there only to reach the text size, the parameter after it;
    // buttons that leave both out get the default size.
    button(s, main, "PlayBtn", "PLAY", h, "PlayBtn", {0.5f, 0.5f}, {560.0f, 180.0f}, {0.0f, 10.0f}, kPlay,
           eng::OpArg::none(), 92.0f);
    const float rowY = 200.0f;
    // The four buttons of the row sit 440 apart, from -660 to 660; at 400 wide that leaves gaps of
    // 40 and keeps the row centred. A new width or a fifth button means working out all the
    // offsets again.
    const glm::vec2 rowButton{400.0f, 124.0f};
    button(s, main, "SettingsBtn", "SETTINGS", h, "OpenSettingsBtn", {0.5f, 0.0f}, rowButton, {-660.0f, rowY}, kNeutral,
           eng::OpArg::none(), 44.0f);
    button(s, main, "InfoBtn", "HOW TO PLAY", h, "OpenInfoBtn", {0.5f, 0.0f}, rowButton, {-220.0f, rowY}, kNeutral,
           eng::OpArg::none(), 42.0f);
    button(s, main, "RateUsBtn", "RATE US", h, "RateUsBtn", {0.5f, 0.0f}, rowButton, {220.0f, rowY}, kAction,
           eng::OpArg::none(), 44.0f);
    button(s, main, "PrivacyBtn", "PRIVACY", h, "PrivacyPolicyBtn", {0.5f, 0.0f}, rowButton, {660.0f, rowY}, kNeutral,
           eng::OpArg::none(), 44.0f);
    button(s, main, "ExitBtn", "EXIT", h, "ExitButtonClick", {0.0f, 1.0f}, {220.0f, 100.0f}, {40.0f, -40.0f}, kDanger,
           eng::OpArg::none(), 46.0f);
    // Unlike the three panels below, this one is left active, so it is what the player sees first.
    h.MainPanel = &main;

    auto& settings = modal(s, ui, "SettingPanel", {1000.0f, 720.0f}, "SETTINGS");
    soundSwitch(s, settings, h, "MUSIC", 95.0f, "MusicEnable", "musicOn", "musicOff", h.musicOn, h.musicOff);
    soundSwitch(s, settings, h, "EFFECTS", -60.0f, "EffectsEnable", "soundOn", "soundOff", h.soundOn, h.soundOff);
    button(s, settings, "CloseSettingsBtn", "CLOSE", h, "CloseSettingsBtn", {0.5f, 0.0f}, {360.0f, 110.0f},
           {0.0f, 45.0f}, kAction);
    // modal() returns the inner card, so the handler gets the card's parent: switching that shows
    // or hides the whole panel, not just its contents.
    h.SettingPanel = settings.parent();
    settings.parent()->setActive(false);

    auto& info = modal(s, ui, "InfoPanel", {1400.0f, 820.0f}, "HOW TO PLAY");
    auto& body = widget(s, info, "Body", {0.5f, 0.5f}, {1220.0f, 440.0f}, {0.0f, 10.0f});
    // The literals join into one string of four lines. They share a height of 440, so each has 110
    // for text of size 44, which leaves room should a long line wrap.
    text(body,
         "Sausage monsters have locked your five friends in their van.\n"
         "Search the house: pillows, drawers, the fridge, cupboards and boxes hide paper slips with codes.\n"
         "Enter the codes on the van's keypad to free your friends one by one.\n"
         "Watch the clock, and shoot the monsters before they catch you!",
         44.0f, kText, eng::TextAlign::MiddleCenter);
    button(s, info, "CloseInfoBtn", "CLOSE", h, "CloseInfoBtn", {0.5f, 0.0f}, {360.0f, 110.0f}, {0.0f, 50.0f}, kAction);
    h.InfoPanel = info.parent();
    info.parent()->setActive(false);

    auto& exit = modal(s, ui, "exitPanel", {1000.0f, 520.0f}, "LEAVE THE GAME?");
    auto& question = widget(s, exit, "Question", {0.5f, 0.5f}, {860.0f, 100.0f}, {0.0f, 40.0f});
    text(question, "Your progress is saved.", 48.0f, kSoftText);
    // The offsets of 200 either side of the centre leave 80 between the two 320-wide buttons,
    // which makes a wrong tap less likely.
    button(s, exit, "yesBtn", "YES", h, "yesBtn", {0.5f, 0.0f}, {320.0f, 120.0f}, {-200.0f, 60.0f}, kDanger);
    button(s, exit, "NoBtn", "NO", h, "NoBtn", {0.5f, 0.0f}, {320.0f, 120.0f}, {200.0f, 60.0f}, kPlay);
    h.exitPanel = exit.parent();
    exit.parent()->setActive(false);
}
