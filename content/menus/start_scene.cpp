// The first scene: the title over a ten-second loading bar, and the persistent components that
// live for the rest of the run (game manager with the clip catalogue, stored data, analytics).
#include "content/menus/menu_style.h"
#include "content/menus/settings_panel_builder.h"
#include "content/scene_builders.h"
#include "content/sounds/clip_catalogue.h"
#include "engine/ui/rect_transform.h"
#include "game/core/analytics_manager.h"
#include "game/core/game_manager.h"
#include "game/core/persistent_data_manager.h"
#include "game/core/start_loading.h"
#include "game/monetization/advert_kit.h"
#include "game/monetization/big_banner_leaves_with_screen.h"
#include "game/monetization/monetization_data.h"

using namespace menu_style;

void buildStartScene(eng::Scene& s) {
    auto& gmObject = s.create("GameManager");
    auto& gm = gmObject.addComponent<GameManager>();
    gm.Gdata = &GameData::shared();
    gm.MData = &MonetizationData::shared();
    // The catalogue rides on the persistent game manager so every scene finds it live.
    fillClipCatalogue(gmObject.addComponent<AudioClipsSource>());

    auto& pdm = s.create("PersistentDataManager").addComponent<PersistentDataManager>();
    pdm.GData = &GameData::shared();
    pdm._GA = &GA::shared();

    addPlayerSettings(s);  // the player's settings, read and put in force for the whole run

    auto& am = s.create("AnalyticsManager").addComponent<AnalyticsManager>();
    am._GA = &GA::shared();
    am.isLevelStartingFrom0 = true;  // players see levels numbered from 1

    // The advert kit: the remote configuration starts downloading as the scene is created, the
    // mediation manager starts the networks once it is in.
    AdMediation::addAdvertKit(s);

    // The big banner shows here, so the name, the tagline and the bar stand right of it.
    background(s);
    auto& ui = canvas(s);
    auto& column = widget(s, ui, "Column", {0.5f, 0.5f}, kClearOfBigBanner.size(), kClearCentre);
    title(s, column, "BANGER\nRESCUE", 150.0f, {0.0f, -60.0f}, 1000.0f)
        .gameObject()
        .getComponent<eng::RectTransform>()
        ->sizeDelta.y = 390.0f;
    auto& tagline = widget(s, column, "Tagline", {0.5f, 1.0f}, {1100.0f, 70.0f}, {0.0f, -480.0f});
    text(tagline, "Free your five friends from the sausage monsters!", 40.0f, kSoftText);

    auto& track = widget(s, column, "LoadingBar", {0.5f, 0.0f}, {1000.0f, 56.0f}, {0.0f, 170.0f});
    image(track, {0.0f, 0.0f, 0.0f, 0.5f}, 28.0f);
    auto& fillObject = fill(s, track, "LoadingFilImage", 8.0f);
    auto& bar = image(fillObject, kAction, 20.0f);
    bar.fillMethod = eng::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    auto& caption = widget(s, column, "LoadingText", {0.5f, 0.0f}, {600.0f, 70.0f}, {0.0f, 80.0f});
    text(caption, "Loading...", 46.0f, kSoftText);

    s.create("BigBannerLeavesWithScreen").addComponent<AdMediation::BigBannerLeavesWithScreen>();
    auto& sl = s.create("StartLoading").addComponent<StartLoading>();
    sl.Gdata = &GameData::shared();
    sl.LoadingFilImage = &bar;
}
