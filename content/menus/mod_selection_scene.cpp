// "ModSelection": two large cards, normal and hard, and the way back.
#include "content/menus/menu_style.h"
#include "content/scene_builders.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/menu_keys.h"
#include "game/menus/mod_handler.h"

using namespace menu_style;

namespace {
// Makes a button that calls SelectMod on `h` with `mode`, then fits a second text into its face.
// `x` is measured from the canvas centre: at -360 and 360 the 620-wide cards each stop 50 short of
// the middle, which leaves 100 between them.
eng::Button& modeCard(eng::Scene& s, eng::GameObject& ui, ModHandler& h, const std::string& name,
                      const std::string& label, const std::string& hint, int mode, float x, glm::vec4 color) {
    auto& b = button(s, ui, name, label, h, "SelectMod", {0.5f, 0.5f}, {620.0f, 440.0f}, {x, -10.0f}, color,
                     eng::OpArg::of(mode), 96.0f);
    auto& face = *b.gameObject().find("Face");
    // Raised 50 above the centre so that the hint has the lower part of the face.
    if (auto* caption = face.find("Label"))
        caption->getComponent<eng::RectTransform>()->place({0.5f, 0.5f}, {600.0f, 150.0f}, {0.0f, 50.0f});
    auto& sub = widget(s, face, "Hint", {0.5f, 0.0f}, {560.0f, 110.0f}, {0.0f, 50.0f});
    text(sub, hint, 42.0f, {1.0f, 1.0f, 1.0f, 0.9f});
    return b;
}
}  // namespace

void buildModSelectionScene(eng::Scene& s) {
    // Comes first because every button below takes the handler as its target.
    auto& h = s.create("ModHandler").addComponent<ModHandler>();
    h.Gdata = &GameData::shared();
    h.gameObject().addComponent<MenuKeys>();
    background(s);
    auto& ui = canvas(s);
    title(s, ui, "CHOOSE MODE", 110.0f, {0.0f, -50.0f}, 1000.0f);
    h.coinsText = &coinCounter(s, ui);
    button(s, ui, "BackBtn", "BACK", h, "BackBtn", {0.0f, 1.0f}, {240.0f, 100.0f}, {40.0f, -40.0f}, kNeutral,
           eng::OpArg::none(), 46.0f)
        .gameObject()
        .addComponent<BackKey>();
    modeCard(s, ui, h, "normalModeBtn", "NORMAL", "Monsters walk.\nTake your time.", 0, -360.0f, kPlay);
    // The handler keeps a reference to this card only; the normal one is wired through its mode
    // number alone.
    h.hardModeBtn = &modeCard(s, ui, h, "hardModeBtn", "HARD", "Monsters run.\nKeep moving!", 1, 360.0f, kDanger);
}
