// "LevelSelection": fifteen numbered level buttons in three rows of five, a padlock overlay on
// every level after the first (hidden for the unlocked ones), coins and the way back.
#include "content/menus/menu_style.h"
#include "content/scene_builders.h"
#include "game/core/game_manager.h"
#include "game/menus/level_handler.h"
#include "game/menus/menu_keys.h"

using namespace menu_style;

void buildLevelSelectionScene(eng::Scene& s) {
    auto& h = s.create("LevelHandler").addComponent<LevelHandler>();
    h.Gdata = &GameData::shared();
    h.gameObject().addComponent<MenuKeys>();
    background(s);
    auto& ui = canvas(s);
    title(s, ui, "SELECT LEVEL", 100.0f, {0.0f, -40.0f}, 1000.0f);
    bool hard = GameManager::instance && GameManager::instance->ModeSelected != 0;
    auto& mode = widget(s, ui, "ModeName", {0.5f, 1.0f}, {600.0f, 64.0f}, {0.0f, -185.0f});
    text(mode, hard ? "HARD MODE" : "NORMAL MODE", 48.0f, hard ? kDanger : kPlay, eng::TextAlign::MiddleCenter, true);
    h.coinsText = &coinCounter(s, ui);
    button(s, ui, "BackBtn", "BACK", h, "BackBtn", {0.0f, 1.0f}, {240.0f, 100.0f}, {40.0f, -40.0f}, kNeutral,
           eng::OpArg::none(), 46.0f)
        .gameObject()
        .addComponent<BackKey>();

    // Three rows between the mode's name (its foot 831 units up the box) and the bottom band
    // behind the banner strip (140 units): the rows span 210..790, clear of both.
    auto& grid = widget(s, ui, "Levels", {0.5f, 0.5f}, {1500.0f, 580.0f}, {0.0f, -40.0f});
    const glm::vec2 cell{300.0f, 205.0f};
    for (int i = 0; i < 15; ++i) {
        int col = i % 5, row = i / 5;
        glm::vec2 pos{(col - 2) * cell.x, (1 - row) * cell.y};
        auto& b = button(s, grid, "Level" + std::to_string(i + 1), std::to_string(i + 1), h, "ChangeLevel",
                         {0.5f, 0.5f}, {240.0f, 170.0f}, pos, kAction, eng::OpArg::of(i), 84.0f);
        if (i == 0) continue;
        // Inside the button, so a press on a locked level still reaches the gate (and clicks).
        auto& lock = fill(s, *b.gameObject().find("Face"), "lockedLevels" + std::to_string(i - 1));
        image(lock, kLocked, kCorner);
        // The number stays readable through the shade; the padlock sits in the corner, clear of
        // a two-digit number.
        padlock(s, lock, 46.0f, {1.0f, 1.0f}, {-8.0f, -8.0f});
        h.lockedLevels.emplace_back(lock);
    }
}
