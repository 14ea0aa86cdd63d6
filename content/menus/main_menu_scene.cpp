// "MainMenu": a big play button in the middle, settings / how-to-play / rate-us / privacy below
// it, exit in the corner, and the settings, information and exit panels over the menu.
#include "content/menus/menu_style.h"
#include "content/menus/settings_panel_builder.h"
#include "content/scene_builders.h"
#include "game/core/game_settings.h"
#include "game/menus/main_menu_handler.h"
#include "game/menus/menu_keys.h"
#include "game/monetization/big_banner_leaves_with_screen.h"

using namespace menu_style;

namespace {

// One row of the how-to-play controls table: what, then touch, keyboard and mouse, gamepad.
void controlsRow(eng::Scene& s, eng::GameObject& table, int row, const std::string (&cells)[4], bool heading) {
    // The four widths add up to 1100, the width of both the row and its table. Change one and
    // another must give the difference back, or the last column runs past the edge.
    static constexpr float kColumns[] = {230.0f, 300.0f, 300.0f, 270.0f};
    static constexpr float kRow = 52.0f;
    // Rows hang from the table's top edge, each one row height lower: row 3 starts at -156.
    auto& line = widget(s, table, "Row" + std::to_string(row), {0.5f, 1.0f}, {1100.0f, kRow}, {0.0f, -row * kRow});
    float x = 0.0f;
    for (int c = 0; c < 4; ++c) {
        // `x` is the cell's left edge (0, 230, 530, 830), since the pivot follows the left anchor.
        // The 10 units taken off the width keep a gap between neighbouring texts.
        auto& cell = widget(s, line, "Cell" + std::to_string(c), {0.0f, 0.5f}, {kColumns[c] - 10.0f, kRow}, {x, 0.0f});
        text(cell, cells[c], heading ? 32.0f : 30.0f, heading ? kTitle : (c == 0 ? kSoftText : kText),
             eng::TextAlign::MiddleLeft, heading || c == 0);
        x += kColumns[c];
    }
}

}  // namespace

// The handler is created first because every button binds to it by operation name, and the builder
// then hands it the objects it works with. Order under the canvas matters too: later siblings draw
// over earlier ones, so the panels come after the coin counter and the main panel and their shades
// cover both.
void buildMainMenuScene(eng::Scene& s) {
    auto& h = s.create("MainMenuHandler").addComponent<MainMenuHandler>();
    h.Gdata = &GameData::shared();
    h.RateUsAndriod = GameSettings::current().rateUsUrl;
    h.privacyPolicy = GameSettings::current().privacyPolicyUrl;

    h.gameObject().addComponent<AdMediation::BigBannerLeavesWithScreen>();
    h.gameObject().addComponent<MenuKeys>();
    background(s);
    auto& ui = canvas(s);
    // A child of the canvas, not of MainPanel, so switching that panel off leaves the coins on
    // screen.
    h.coinsText = &coinCounter(s, ui);

    // Top bar (exit, coins), title, tagline, play, then the row of smaller buttons above the
    // banner strip.
    auto& main = fill(s, ui, "MainPanel");
    // At size 130 the title is 182 units tall (size × 1.4), so it covers 160 to 342 below the top
    // edge. The tagline starts at 360.
    title(s, main, "BANGER RESCUE", 130.0f, {0.0f, -160.0f}, 1300.0f);
    auto& tagline = widget(s, main, "Tagline", {0.5f, 1.0f}, {1200.0f, 70.0f}, {0.0f, -360.0f});
    text(tagline, "Find the codes, open the van, save your friends", 44.0f, kSoftText);
    button(s, main, "PlayBtn", "PLAY", h, "PlayBtn", {0.5f, 0.5f}, {540.0f, 170.0f}, {0.0f, -30.0f}, kPlay,
           eng::OpArg::none(), 88.0f);
    const float rowY = 190.0f;
    // Centres 440 apart leave 40 units between 400-wide buttons, and the row runs from 100 to 1820
    // across the box.
    const glm::vec2 rowButton{400.0f, 120.0f};
    button(s, main, "SettingsBtn", "SETTINGS", h, "OpenSettingsBtn", {0.5f, 0.0f}, rowButton, {-660.0f, rowY}, kNeutral,
           eng::OpArg::none(), 44.0f);
    button(s, main, "InfoBtn", "HOW TO PLAY", h, "OpenInfoBtn", {0.5f, 0.0f}, rowButton, {-220.0f, rowY}, kNeutral,
           eng::OpArg::none(), 42.0f);
    button(s, main, "RateUsBtn", "RATE US", h, "RateUsBtn", {0.5f, 0.0f}, rowButton, {220.0f, rowY}, kAction,
           eng::OpArg::none(), 44.0f);
    button(s, main, "PrivacyBtn", "PRIVACY", h, "PrivacyPolicyBtn", {0.5f, 0.0f}, rowButton, {660.0f, rowY}, kNeutral,
           eng::OpArg::none(), 44.0f);
    button(s, main, "ExitBtn", "EXIT", h, "ExitButtonClick", {0.0f, 1.0f}, {220.0f, 100.0f}, {40.0f, -40.0f}, kDanger,
           eng::OpArg::none(), 46.0f)
        .gameObject()
        .addComponent<BackKey>();
    h.MainPanel = &main;
    // Between the play button (its foot at 425) and the row of links (its top at 310), clear of
    // both and of the banner strip.
    auto& notice = widget(s, main, "linkNotice", {0.5f, 0.0f}, {640.0f, 70.0f}, {0.0f, 328.0f});
    image(notice, {0.0f, 0.0f, 0.0f, 0.7f}, 38.0f);
    text(fill(s, notice, "Label", 8.0f), "Link not available", 40.0f, kText, eng::TextAlign::MiddleCenter, true);
    notice.setActive(false);
    h.linkNotice = &notice;

    // The panels show the big banner, so their cards stand right of it. The settings panel's sound
    // page starts with the menu's own music and effects switches.
    auto settings = buildSettingsPanel(s, ui, "SettingPanel", /*menuSwitches=*/true);
    settingsSwitch(s, settingsRow(s, settings.soundPage, 0, "MUSIC"), h, "MusicEnable", eng::OpArg::none(), "musicOn",
                   "musicOff", h.musicOn, h.musicOff);
    settingsSwitch(s, settingsRow(s, settings.soundPage, 1, "EFFECTS"), h, "EffectsEnable", eng::OpArg::none(),
                   "soundOn", "soundOff", h.soundOn, h.soundOff);
    button(s, settings.card, "CloseSettingsBtn", "CLOSE", h, "CloseSettingsBtn", {0.5f, 0.0f}, {360.0f, 100.0f},
           {0.0f, 40.0f}, kAction)
        .gameObject()
        .addComponent<BackKey>();
    // The handler gets the shade rather than the card, so the tap blocker comes and goes with the
    // panel.
    h.SettingPanel = &settings.shade;

    // The card sits at kClearCentre, (342.5, 61.25) from the box's centre, so it covers 712.5 to
    // 1892.5 across and 161.25 to 1041.25 up. The clear area is 1195 × 917.5, which leaves little
    // room to enlarge it.
    auto& info = modal(s, ui, "InfoPanel", {1180.0f, 880.0f}, "HOW TO PLAY");
    auto& story = widget(s, info, "Story", {0.5f, 1.0f}, {1100.0f, 150.0f}, {0.0f, -140.0f});
    text(story,
         "Sausage monsters have locked your five friends in their van. Search the house for paper slips "
         "with codes, enter them on the van's keypad, and free your friends before the time runs out. "
         "Shoot the monsters before they catch you!",
         31.0f, kText, eng::TextAlign::MiddleCenter);
    auto& table = widget(s, info, "Controls", {0.5f, 1.0f}, {1100.0f, 420.0f}, {0.0f, -310.0f});
    // Four cells a row, as controlsRow takes its cells by reference to an array of exactly four.
    const std::string rows[][4] = {
        {"", "TOUCH", "KEYS, MOUSE", "GAMEPAD"},
        {"Walk", "left joystick", "W A S D", "left stick"},
        {"Look", "drag on the right", "mouse", "right stick"},
        {"Run", "run button", "left Shift", "right trigger"},
        {"Use, shoot", "on-screen buttons", "click them", "—"},
        {"Pause, back", "pause button", "Escape", "B button"},
        {"Menus", "tap", "arrows, Return", "D-pad, A button"},
    };
    // The count is written by hand and must match `rows`. The 420-unit table has room for eight
    // rows (416); a ninth would run into the close button, whose top is level with the table's
    // foot.
    for (int r = 0; r < 7; ++r) controlsRow(s, table, r, rows[r], r == 0);
    button(s, info, "CloseInfoBtn", "CLOSE", h, "CloseInfoBtn", {0.5f, 0.0f}, {360.0f, 110.0f}, {0.0f, 40.0f}, kAction)
        .gameObject()
        .addComponent<BackKey>();
    // modal returns the card; its parent is the shade, the object to show and hide.
    h.InfoPanel = info.parent();
    info.parent()->setActive(false);

    auto& exit = modal(s, ui, "exitPanel", {960.0f, 520.0f}, "LEAVE THE GAME?");
    auto& question = widget(s, exit, "Question", {0.5f, 0.5f}, {820.0f, 90.0f}, {0.0f, 40.0f});
    text(question, "Your progress is saved.", 46.0f, kSoftText);
    // Offsets of ±190 with 320-wide buttons leave 60 units between YES and NO.
    button(s, exit, "yesBtn", "YES", h, "yesBtn", {0.5f, 0.0f}, {320.0f, 120.0f}, {-190.0f, 60.0f}, kDanger);
    // Here BackKey goes on the answer that declines, not on YES.
    button(s, exit, "NoBtn", "NO", h, "NoBtn", {0.5f, 0.0f}, {320.0f, 120.0f}, {190.0f, 60.0f}, kPlay)
        .gameObject()
        .addComponent<BackKey>();
    h.exitPanel = exit.parent();
    exit.parent()->setActive(false);
}
