// "GamePlay" for now: the house and its yard with the level's name on top, built in several
// steps so the loading screen has progress to show. The levels build on the house.
#include "content/gameplay_placeholder.h"
#include "content/house_scene.h"
#include "content/menu_style.h"
#include "content/scene_builders.h"

using namespace menu_style;

namespace {

void buildOverlay(eng::Scene& s) {
    auto& controller = s.create("GamePlayPlaceholder").addComponent<GamePlayPlaceholder>();
    auto& ui = canvas(s);
    title(s, ui, "GamePlay", 120.0f, {0.0f, -40.0f});
    auto& level = widget(s, ui, "levelText", {0.5f, 1.0f}, {900.0f, 80.0f}, {0.0f, -210.0f});
    auto& t = text(level, "", 56.0f, kText, eng::TextAlign::MiddleCenter, true);
    t.shadow = true;
    controller.levelText = &t;
    button(s, ui, "MainMenuBtn", "MENU", controller, "MainMenuBtn", {0.0f, 1.0f}, {240.0f, 100.0f}, {40.0f, -40.0f},
           kNeutral, eng::OpArg::none(), 46.0f);
}

}  // namespace

void addGamePlaySceneSteps(eng::SceneRecipe& r) {
    addHouseSceneSteps(r);
    r.step("overlay", buildOverlay);
}
