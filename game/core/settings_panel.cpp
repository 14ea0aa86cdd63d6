/*
 * Shows the player's settings on the panel's widgets and sends changes back to PlayerSettings.
 * Sliders write through callbacks set in awake(); the switches and quality buttons write and then
 * call Refresh(), which redraws every widget from the stored values. The panel itself remembers
 * only the current page. Open() activates the object, and onEnable() then goes back to the first
 * page and refreshes.
 */
#include "game/core/settings_panel.h"

#include <algorithm>

#include "game/core/button_click.h"

namespace {

const glm::vec4 kChosen{1.0f, 0.478f, 0.102f, 1.0f};   // the menus' orange
const glm::vec4 kOther{0.306f, 0.353f, 0.694f, 1.0f};  // the menus' secondary blue

bool inRange(int setting) { return setting >= 0 && setting < static_cast<int>(Setting::Count); }

}  // namespace

void SettingsPanel::bindOperations() {
    bind("ShowTab", &SettingsPanel::ShowTab);
    bind("Toggle", &SettingsPanel::Toggle);
    bind("SetQuality", &SettingsPanel::SetQuality);
    bind("Open", &SettingsPanel::Open);
    bind("Close", &SettingsPanel::Close);
}

void SettingsPanel::awake() {
    for (size_t i = 0; i < kSettings; ++i)
        if (eng::Slider* s = sliders[i].get()) {
            // Captured by value, because the callback runs long after this loop has ended.
            const Setting setting = static_cast<Setting>(i);
            s->onValueChanged.push_back([setting](float v) { PlayerSettings::shared().set(setting, v); });
        }
}

void SettingsPanel::onEnable() {
    showPage(0);
    Refresh();
}

void SettingsPanel::Refresh() {
    const PlayerSettings& settings = PlayerSettings::shared();
    // Each setting has only the widgets that suit it, so empty handles are passed over.
    for (size_t i = 0; i < kSettings; ++i) {
        const Setting s = static_cast<Setting>(i);
        if (eng::Slider* slider = sliders[i].get()) slider->setValue(settings.get(s));
        const bool on = settings.on(s);
        if (eng::GameObject* f = onFaces[i].get()) f->setActive(on);
        if (eng::GameObject* f = offFaces[i].get()) f->setActive(!on);
    }
    const int preset = settings.whole(Setting::Quality);
    for (int p = 0; p < 3; ++p)
        if (eng::Image* face = qualityFaces[static_cast<size_t>(p)].get()) face->color = p == preset ? kChosen : kOther;
}

void SettingsPanel::ShowTab(int index) {
    PlayButtonClick();
    showPage(index);
}

void SettingsPanel::showPage(int index) {
    // An index outside the pages lands on the nearest one: 7 gives 4, -1 gives 0.
    page = std::clamp(index, 0, kPages - 1);
    for (int p = 0; p < kPages; ++p) {
        if (eng::GameObject* g = pages[static_cast<size_t>(p)].get()) g->setActive(p == page);
        if (eng::Image* face = tabFaces[static_cast<size_t>(p)].get()) face->color = p == page ? kChosen : kOther;
    }
}

void SettingsPanel::Toggle(int setting) {
    // The range test comes first, so info() is asked only about real settings. A refused call
    // makes no click and changes nothing.
    if (!inRange(setting) || !PlayerSettings::info(static_cast<Setting>(setting)).isSwitch) return;
    PlayButtonClick();
    const Setting s = static_cast<Setting>(setting);
    PlayerSettings::shared().set(s, PlayerSettings::shared().on(s) ? 0.0f : 1.0f);
    Refresh();
}

void SettingsPanel::SetQuality(int preset) {
    PlayButtonClick();
    PlayerSettings::shared().set(Setting::Quality, static_cast<float>(preset));
    Refresh();
}

void SettingsPanel::Open() {
    PlayButtonClick();
    gameObject().setActive(true);
}

void SettingsPanel::Close() {
    PlayButtonClick();
    gameObject().setActive(false);
}
