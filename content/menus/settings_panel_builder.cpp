/*
 * Builds the tabbed settings card and connects its controls to one SettingsPanel component, which
 * gets the button calls and holds references to the tabs, pages, sliders and switch faces. Each
 * control is registered under its Setting value, and each tab and page under the same index, so
 * the panel can find them without searching the scene. Ranges and defaults come from
 * PlayerSettings. The row and switch helpers are public so that other menus can add matching rows.
 */
#include "content/menus/settings_panel_builder.h"

#include <cmath>
#include <cstdio>

#include "content/menus/menu_style.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/settings/player_settings_manager.h"

using namespace menu_style;

namespace {

constexpr glm::vec2 kCardSize{1140.0f, 880.0f};
// A row holds a 440-wide label at the left and a 580-wide control at the right, 1020 of its 1060,
// so the two never meet.
constexpr float kRowWidth = 1060.0f, kRowHeight = 120.0f;
constexpr glm::vec2 kControl{580.0f, 100.0f};

// The order is shared with the names in page() and with the pages[0] to pages[4] uses below; a tab
// opens the page of its own index, so all three change together.
const char* const kTabs[SettingsPanel::kPages] = {"SOUND", "LOOK", "PICTURE", "CONTROLS", "CAPTIONS"};

// Expects a value already in percent, not a fraction: 49.6 becomes "50%".
std::string percent(float v) { return std::to_string(static_cast<int>(std::lround(v))) + "%"; }

// Range, step and default come from the setting's own info, so the control cannot drift from them.
// `format` is a plain function pointer, so a lambda passed here must capture nothing.
void slider(eng::Scene& s, eng::GameObject& page, int row, const std::string& label, SettingsPanel& panel,
            Setting setting, std::string (*format)(float)) {
    auto& r = settingsRow(s, page, row, label);
    auto& go = widget(s, r, "Slider", {1.0f, 0.5f}, kControl);
    const SettingInfo& info = PlayerSettings::info(setting);
    eng::SliderLook look;
    look.fill = kAction;
    look.valueWidth = 160.0f;
    look.fontSize = 40.0f;
    auto& sl = eng::Slider::build(go, info.min, info.max, info.step, info.defaultValue, look);
    sl.format = format;
    panel.sliders[static_cast<size_t>(setting)] = &sl;
}

// The setting's number serves twice: as the argument the panel's Toggle receives, and as the slot
// where both faces are stored.
void toggle(eng::Scene& s, eng::GameObject& page, int row, const std::string& label, SettingsPanel& panel,
            Setting setting) {
    auto& r = settingsRow(s, page, row, label);
    const auto i = static_cast<size_t>(setting);
    settingsSwitch(s, r, panel, "Toggle", eng::OpArg::of(static_cast<int>(setting)), "On", "Off", panel.onFaces[i],
                   panel.offFaces[i]);
}

eng::GameObject& page(eng::Scene& s, eng::GameObject& card, int index) {
    static const char* const names[SettingsPanel::kPages] = {"SoundPage", "LookPage", "PicturePage", "ControlsPage",
                                                             "CaptionsPage"};
    // Every page takes the same place, four rows high, and none is hidden here: choosing the
    // visible one is left to the panel.
    return widget(s, card, names[index], {0.5f, 1.0f}, {kRowWidth, 4.0f * kRowHeight}, {0.0f, -250.0f});
}

}  // namespace

eng::GameObject& settingsRow(eng::Scene& s, eng::GameObject& page, int row, const std::string& label) {
    std::string name;
    // Spaces and hyphens are dropped from the object name: "INVERT UP-DOWN" gives
    // "INVERTUPDOWNRow".
    for (char c : label)
        if (c != ' ' && c != '-') name += c;
    auto& r = widget(s, page, name + "Row", {0.5f, 1.0f}, {kRowWidth, kRowHeight}, {0.0f, -row * kRowHeight});
    text(widget(s, r, "Label", {0.0f, 0.5f}, {440.0f, 100.0f}), label, 40.0f, kText, eng::TextAlign::MiddleLeft, true);
    return r;
}

// Stacks an ON and an OFF face in one button and hands both back through `on` and `off`,
// overwriting what those held. It starts showing ON, whatever the setting is, so the owner must
// set the faces to match.
eng::Button& settingsSwitch(eng::Scene& s, eng::GameObject& row, eng::Component& target, const std::string& op,
                            eng::OpArg arg, const std::string& onName, const std::string& offName,
                            eng::Ref<eng::GameObject>& on, eng::Ref<eng::GameObject>& off) {
    auto& b = button(s, row, op + "Btn", "", target, op, {1.0f, 0.5f}, {240.0f, 100.0f}, {0.0f, 0.0f}, kOff, arg);
    auto& face = *b.gameObject().find("Face");
    auto& onObject = fill(s, face, onName);
    image(onObject, kPlay, kCorner);
    text(fill(s, onObject, "Label"), "ON", 50.0f, kText, eng::TextAlign::MiddleCenter, true);
    auto& offObject = fill(s, face, offName);
    image(offObject, kOff, kCorner);
    text(fill(s, offObject, "Label"), "OFF", 50.0f, kText, eng::TextAlign::MiddleCenter, true);
    offObject.setActive(false);
    on = &onObject;
    off = &offObject;
    return b;
}

BuiltSettingsPanel buildSettingsPanel(eng::Scene& s, eng::GameObject& canvasObject, const std::string& name,
                                      bool menuSwitches) {
    auto& card = modal(s, canvasObject, name, kCardSize, "SETTINGS");
    // The component sits on the shade, the card's parent, which is the object that gets shown and
    // hidden.
    auto& shade = *card.parent();
    auto& panel = shade.addComponent<SettingsPanel>();

    auto& tabs = widget(s, card, "Tabs", {0.5f, 1.0f}, {kRowWidth, 90.0f}, {0.0f, -140.0f});
    for (int t = 0; t < SettingsPanel::kPages; ++t) {
        // Centred on the third tab: offsets run from -430 to 430, and with 200-wide buttons the
        // five fill the 1060 width exactly, 15 apart.
        auto& b = button(s, tabs, std::string(kTabs[t]) + "Tab", kTabs[t], panel, "ShowTab", {0.5f, 0.5f},
                         {200.0f, 90.0f}, {(t - 2) * 215.0f, 0.0f}, kNeutral, eng::OpArg::of(t), 30.0f);
        panel.tabFaces[static_cast<size_t>(t)] = b.gameObject().find("Face")->getComponent<eng::Image>();
    }
    eng::GameObject* pages[SettingsPanel::kPages];
    for (int p = 0; p < SettingsPanel::kPages; ++p) {
        pages[p] = &page(s, card, p);
        panel.pages[static_cast<size_t>(p)] = pages[p];
    }

    // Sound: the menu's switches first, then the volumes.
    const int firstVolume = menuSwitches ? 2 : 0;
    // With menu switches the volumes take rows 2 and 3, otherwise rows 0 and 1.
    slider(s, *pages[0], firstVolume, "MUSIC VOLUME", panel, Setting::MusicVolume, percent);
    slider(s, *pages[0], firstVolume + 1, "EFFECTS VOLUME", panel, Setting::EffectsVolume, percent);

    slider(s, *pages[1], 0, "SENSITIVITY", panel, Setting::LookSensitivity, [](float v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1fx", v);
        return std::string(buf);
    });
    toggle(s, *pages[1], 1, "INVERT UP-DOWN", panel, Setting::InvertLook);
    slider(s, *pages[1], 2, "FIELD OF VIEW", panel, Setting::FieldOfView,
           [](float v) { return std::to_string(static_cast<int>(std::lround(v))) + "°"; });

    auto& quality = settingsRow(s, *pages[2], 0, "QUALITY");
    const char* presets[] = {"LOW", "MEDIUM", "HIGH"};
    for (int p = 0; p < 3; ++p) {
        // Counted back from the right end: LOW at -394, MEDIUM at -197, HIGH at 0. Together they
        // span 580, the width of a slider.
        auto& b = button(s, quality, std::string(presets[p]) + "Btn", presets[p], panel, "SetQuality", {1.0f, 0.5f},
                         {186.0f, 100.0f}, {(p - 2) * 197.0f, 0.0f}, kNeutral, eng::OpArg::of(p), 30.0f);
        panel.qualityFaces[static_cast<size_t>(p)] = b.gameObject().find("Face")->getComponent<eng::Image>();
    }
    toggle(s, *pages[2], 1, "FRAME RATE", panel, Setting::ShowFrameRate);
    auto& note = widget(s, *pages[2], "Note", {0.5f, 1.0f}, {kRowWidth, 200.0f}, {0.0f, -2.0f * kRowHeight - 10.0f});
    text(note, "LOW: no shadows, a lighter picture. HIGH: shadows, full sharpness.", 36.0f, kSoftText,
         eng::TextAlign::MiddleCenter);

    slider(s, *pages[3], 0, "SIZE", panel, Setting::TouchSize, percent);
    slider(s, *pages[3], 1, "OPACITY", panel, Setting::TouchOpacity, percent);
    toggle(s, *pages[3], 2, "LEFT-HANDED", panel, Setting::LeftHanded);

    toggle(s, *pages[4], 0, "CAPTIONS", panel, Setting::Captions);
    auto& about = widget(s, *pages[4], "About", {0.5f, 1.0f}, {kRowWidth, 300.0f}, {0.0f, -kRowHeight - 20.0f});
    text(about,
         "Shows the sounds that matter at the bottom of the screen: a monster's laugh, doors, a wrong code, a "
         "monster's death and the magic shimmer.",
         38.0f, kSoftText, eng::TextAlign::MiddleCenter);

    if (!menuSwitches)
        button(s, card, "CloseBtn", "CLOSE", panel, "Close", {0.5f, 0.0f}, {360.0f, 100.0f}, {0.0f, 40.0f}, kAction);
    shade.setActive(false);
    // The struct holds references, so it is only good while the scene keeps these objects.
    return {shade, card, *pages[0], panel};
}

void addPlayerSettings(eng::Scene& s) { s.create("PlayerSettingsManager").addComponent<PlayerSettingsManager>(); }
