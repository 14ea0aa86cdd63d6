// The gameplay screen: the object that carries the level set-up and the panels' controller, and
// the HUD over the 3D view. Every HUD text and control sits on a dark plate or carries an outline
// so it reads against a white wall as well as the sky; the banner strip at the bottom centre is
// left clear.
#include <string>

#include "content/levels/level_parts.h"
#include "content/levels/level_ui_kit.h"
#include "content/menus/menu_style.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "game/level/game_play_handler.h"
#include "game/level/ui_manager.h"

using namespace menu_style;

namespace level {
namespace {

// The HUD canvas: the screen's box fitted into the safe area, drawn over the controls.
eng::GameObject& hudCanvas(eng::Scene& s, eng::GameObject& parent) {
    auto& go = s.create("HUD", &parent);
    go.addComponent<eng::Canvas>().sortOrder = 10;
    go.addComponent<eng::RectTransform>().stretch();
    go.addComponent<eng::SafeAreaFrame>().referenceSize = kBox;
    return go;
}

void crosshair(eng::Scene& s, eng::GameObject& hud, UIManager& ui) {
    auto& ring = widget(s, hud, "CrossHairRing", {0.5f, 0.5f}, {30.0f, 30.0f});
    image(ring, {0.0f, 0.0f, 0.0f, 0.7f}, 15.0f);
    auto& dot = widget(s, ring, "CrossHair", {0.5f, 0.5f}, {16.0f, 16.0f});
    ui.CrossHair = &image(dot, {1.0f, 1.0f, 1.0f, 1.0f}, 8.0f);
}

// The container the guidance markers put their indicators in (positions in screen pixels), and
// the indicator they copy: a pin with the distance under it.
void markerContainer(eng::Scene& s) {
    auto& canvasObject = s.create("WayPointCanvas");
    auto& c = canvasObject.addComponent<eng::Canvas>();
    c.scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    c.sortOrder = 5;
    canvasObject.addComponent<eng::RectTransform>().stretch();
    auto& container = s.create("WayPoint", &canvasObject);
    container.addComponent<eng::RectTransform>().stretch();

    auto& templates = s.create("Templates");
    templates.setActive(false);
    auto& marker = s.create("WayPointMarker", &templates);
    // The indicator's first image spans the pin and its label, so clamping to the screen's edges
    // keeps both in view; it draws nothing itself.
    auto& markerRect = marker.addComponent<eng::RectTransform>();
    markerRect.place({0.0f, 0.0f}, {116.0f, 110.0f});
    markerRect.pivot = {0.5f, 0.5f};
    image(marker, {0.0f, 0.0f, 0.0f, 0.0f});
    auto& outer = widget(s, marker, "Pin", {0.5f, 1.0f}, {56.0f, 56.0f});
    image(outer, {0.05f, 0.05f, 0.08f, 0.85f}, 28.0f);
    auto& inner = fill(s, outer, "Core", 7.0f);
    image(inner, kAction, 21.0f);
    auto& centre = fill(s, inner, "Eye", 13.0f);
    image(centre, {1.0f, 1.0f, 1.0f, 1.0f}, 8.0f);
    auto& label = widget(s, marker, "DistancePlate", {0.5f, 0.0f}, {116.0f, 44.0f});
    image(label, {0.0f, 0.0f, 0.0f, 0.65f}, 22.0f);
    auto& t = text(fill(s, label, "Distance"), "0m", 28.0f, kText, eng::TextAlign::MiddleCenter, true);
    outlined(t);
}

}  // namespace

void buildHudAndPanels(eng::Scene& s) {
    // The set-up and the panels' controller share one object: the story intro keeps it inactive
    // until it ends, and both then wake together.
    auto& setUp = s.create(kSetUpObject);
    auto& ui = setUp.addComponent<UIManager>();
    setUp.addComponent<GamePlayHandler>();

    auto& mainPanel = s.create("MainPanel");
    ui.MainPanel = &mainPanel;
    auto& hud = hudCanvas(s, mainPanel);
    // Off until play begins: the objective panel and the cutscenes have the screen to themselves.
    hud.getComponent<eng::Canvas>()->setEnabled(false);

    auto& clock = widget(s, hud, "TimePlate", {0.5f, 1.0f}, {250.0f, 92.0f}, {0.0f, -24.0f});
    image(clock, kPlate, 46.0f);
    auto& time = text(fill(s, clock, "TimeText", 6.0f), "00:00", 62.0f, kText, eng::TextAlign::MiddleCenter, true);
    outlined(time);
    ui.TimeText = &time;

    auto& levelPlate = widget(s, hud, "LevelPlate", {0.5f, 1.0f}, {380.0f, 52.0f}, {0.0f, -124.0f});
    image(levelPlate, kPlate, 26.0f);
    levelPlate.setActive(false);  // up for the first seconds of play
    ui.LevelPlate = &levelPlate;
    outlined(text(fill(s, levelPlate, "LevelText", 4.0f), "", 32.0f, kTitle, eng::TextAlign::MiddleCenter, true));

    // The rescue levels' count of friends out, level with the clock on its right; the rescue guide
    // shows it in those levels only.
    auto& friends = widget(s, hud, "FriendsPlate", {0.5f, 1.0f}, {300.0f, 72.0f}, {295.0f, -34.0f});
    image(friends, kPlate, 36.0f);
    outlined(
        text(fill(s, friends, "FriendsText", 4.0f), "FRIENDS 0/5", 34.0f, kText, eng::TextAlign::MiddleCenter, true));
    friends.setActive(false);

    hudButton(s, hud, "PauseButton", "II", ui, "PauseBtn", {1.0f, 1.0f}, {120.0f, 120.0f}, {-30.0f, -30.0f});
    hudButton(s, hud, "HintButton", "?", ui, "OpenHintPanel", {1.0f, 1.0f}, {120.0f, 120.0f}, {-170.0f, -30.0f});
    crosshair(s, hud, ui);
    markerContainer(s);
    buildPanels(s, ui);
}

}  // namespace level
