#pragma once
// SettingsPanel: the player's settings on one panel of five pages (sound, look, picture,
// controls, captions), in the main menu's settings and, during play, opened from the pause
// panel. It sits on the panel's shade object; every time the panel opens it shows each value as
// it is in force, and every change goes straight to PlayerSettings (stored and applied).
//
// Its parts are made by the scene (content/menus/settings_panel_builder.cpp): a slider for each
// number, an on/off button with two faces for each switch, three buttons for the quality preset
// and a tab button for each page. Operations bound to buttons: ShowTab(page), Toggle(setting),
// SetQuality(preset), Open(), Close().
#include <array>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/core/player_settings.h"

class SettingsPanel : public eng::Component {
    ENG_COMPONENT(SettingsPanel)
public:
    static constexpr int kPages = 5;
    static constexpr size_t kSettings = static_cast<size_t>(Setting::Count);

    std::array<eng::Ref<eng::Slider>, kSettings> sliders;      // the numbers
    std::array<eng::Ref<eng::GameObject>, kSettings> onFaces;  // the switches' two faces
    std::array<eng::Ref<eng::GameObject>, kSettings> offFaces;
    std::array<eng::Ref<eng::Image>, 3> qualityFaces;  // Low, Medium, High
    std::array<eng::Ref<eng::GameObject>, kPages> pages;
    std::array<eng::Ref<eng::Image>, kPages> tabFaces;
    int page = 0;

    void ShowTab(int index);
    void Toggle(int setting);
    void SetQuality(int preset);
    void Open();
    void Close();
    // Shows every value as it is in force now.
    void Refresh();

    void awake() override;
    void onEnable() override;

protected:
    void bindOperations() override;

private:
    void showPage(int index);
};
