#pragma once
// The settings panel of the main menu and of the pause panel (game/core/settings_panel.h), and
// the persistent component that puts the settings in force.
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/core/settings_panel.h"

struct BuiltSettingsPanel {
    eng::GameObject& shade;  // what is shown and hidden
    eng::GameObject& card;
    eng::GameObject& soundPage;
    SettingsPanel& panel;
};

// The panel under `canvasObject` (a box-fitted canvas), hidden, its card right of the big
// banner. In the main menu (`menuSwitches`) the sound page keeps its first two rows for the
// menu's own music and effects switches and the menu adds its close button; during play the
// panel has a close button of its own.
BuiltSettingsPanel buildSettingsPanel(eng::Scene& s, eng::GameObject& canvasObject, const std::string& name,
                                      bool menuSwitches);

// A labelled row of a settings page (rows counted from the top, 0..3).
eng::GameObject& settingsRow(eng::Scene& s, eng::GameObject& page, int row, const std::string& label);
// An on/off button at the right end of a row, with two faces named `onName` and `offName`.
eng::Button& settingsSwitch(eng::Scene& s, eng::GameObject& row, eng::Component& target, const std::string& op,
                            eng::OpArg arg, const std::string& onName, const std::string& offName,
                            eng::Ref<eng::GameObject>& on, eng::Ref<eng::GameObject>& off);

// The persistent PlayerSettingsManager, made in the first scene.
void addPlayerSettings(eng::Scene& s);
