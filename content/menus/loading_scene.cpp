// "Loading": the game's logo pulsing over a progress bar.
#include "content/menus/menu_style.h"
#include "content/scene_builders.h"
#include "game/core/loading_handler.h"
#include "game/monetization/big_banner_leaves_with_screen.h"

using namespace menu_style;

void buildLoadingScene(eng::Scene& s) {
    auto& h = s.create("LoadingHandler").addComponent<LoadingHandler>();
    h.gdata = &GameData::shared();
    // The big banner shows here, so everything stands right of it.
    background(s);
    h.gameObject().addComponent<AdMediation::BigBannerLeavesWithScreen>();
    auto& ui = canvas(s);
    auto& column = widget(s, ui, "Column", {0.5f, 0.5f}, kClearOfBigBanner.size(), kClearCentre);

    // The logo: a sausage-shaped badge with the name on it; it pulses from 90 % to full size.
    auto& logo = widget(s, column, "Logo", {0.5f, 0.5f}, {1060.0f, 260.0f}, {0.0f, 120.0f});
    image(logo, kAction, 150.0f);
    auto& rim = fill(s, logo, "Rim", 18.0f);
    image(rim, {0.84f, 0.33f, 0.05f, 1.0f}, 132.0f);
    auto& name = fill(s, logo, "Name");
    auto& t = text(name, "BANGER RESCUE", 104.0f, kTitle, eng::TextAlign::MiddleCenter, true);
    t.outline = true;
    t.outlineColor = kTitleOutline;
    t.outlineWidth = 5.0f;
    t.wrap = false;
    logo.transform().setLocalScale(glm::vec3(0.9f));
    h.Logo = &logo;

    auto& track = widget(s, column, "ProgressBar", {0.5f, 0.0f}, {1000.0f, 56.0f}, {0.0f, 170.0f});
    image(track, {0.0f, 0.0f, 0.0f, 0.5f}, 28.0f);
    auto& bar = image(fill(s, track, "fillImg", 8.0f), kPlay, 20.0f);
    bar.fillMethod = eng::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    h.fillImg = &bar;
    text(widget(s, column, "LoadingText", {0.5f, 0.0f}, {600.0f, 70.0f}, {0.0f, 80.0f}), "Loading...", 46.0f,
         kSoftText);
}
