/*
 * Keeps each setting as a float in one array, described row by row in a table of keys, bounds and
 * defaults. Loading turns stored text into a number and set() turns a number back into text; both
 * pass it through the same clamp, so the array never holds a value outside its bounds. Each load,
 * set or reset raises a version count, which the settings manager compares with its own to see
 * when to apply again. A separate flag remembers whether a quality preset has been stored.
 */
#include "game/core/player_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/platform/compat.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/scene/engine.h"

namespace {

// Indexed by the Setting number, so rows must stand in the enum's order; the assert below catches
// a missing row but not two swapped ones.
constexpr SettingInfo kInfo[] = {
    {"look_sensitivity_key", "look sensitivity", 0.2f, 3.0f, 1.0f, 0.1f, false},
    {"invert_look_key", "invert vertical look", 0.0f, 1.0f, 0.0f, 1.0f, true},
    {"field_of_view_key", "field of view", 60.0f, 90.0f, 64.0f, 1.0f, false},
    {"music_volume_key", "music volume", 0.0f, 100.0f, 100.0f, 5.0f, false},
    {"effects_volume_key", "effects volume", 0.0f, 100.0f, 100.0f, 5.0f, false},
    {"picture_quality_key", "picture quality", 0.0f, 2.0f, 2.0f, 1.0f, false},
    {"show_frame_rate_key", "frame-rate display", 0.0f, 1.0f, 0.0f, 1.0f, true},
    {"touch_controls_size_key", "touch-control size", 75.0f, 150.0f, 100.0f, 5.0f, false},
    {"touch_controls_opacity_key", "touch-control opacity", 20.0f, 100.0f, 100.0f, 5.0f, false},
    {"left_handed_key", "left-handed controls", 0.0f, 1.0f, 0.0f, 1.0f, true},
    {"captions_key", "captions", 0.0f, 1.0f, 0.0f, 1.0f, true},
};
static_assert(std::size(kInfo) == static_cast<size_t>(Setting::Count));

std::string trimmedLower(std::string t) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    t.erase(t.begin(), std::find_if(t.begin(), t.end(), notSpace));
    t.erase(std::find_if(t.rbegin(), t.rend(), notSpace).base(), t.end());
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t;
}

std::string decimal(float v) { return eng::shortestText(v); }

// The stored text as a value, or nothing when it does not read.
std::optional<float> parse(Setting s, const std::string& stored) {
    const std::string t = trimmedLower(stored);
    if (kInfo[static_cast<size_t>(s)].isSwitch) {
        if (t == "true") return 1.0f;
        if (t == "false") return 0.0f;
        return std::nullopt;
    }
    // A preset's name is tried first, then the text falls through to the number reading, so
    // "medium" and "1" both give 1.
    if (s == Setting::Quality)
        for (int p = PictureQuality::Low; p <= PictureQuality::High; ++p)
            if (t == trimmedLower(PictureQuality::name(p))) return static_cast<float>(p);
    if (t.empty()) return std::nullopt;
    // The whole text must be used up, so "12abc" is refused, as is "nan". "inf" does read, and the
    // bound of 1e9 makes it finite before the conversion to float.
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || std::isnan(v)) return std::nullopt;
    return static_cast<float>(std::clamp(v, -1e9, 1e9));
}

}  // namespace

PictureQuality PictureQuality::of(int preset) {
    switch (preset) {
        case Low:
            return {false, 0.75f, kLowWindowPixels};
        case Medium:
            return {true, 0.85f, 0.0f};
        default:
            return {true, 1.0f, 0.0f};
    }
}

const char* PictureQuality::name(int preset) {
    static const char* const names[] = {"Low", "Medium", "High"};
    return names[std::clamp(preset, 0, 2)];
}

// Both limits are inclusive: 20.0 ms gives High, 25 ms Medium and 40 ms Low.
int PictureQuality::forFrameTime(double ms) {
    if (ms <= 20.0) return High;  // 50 frames a second or better with everything on
    if (ms <= 33.4) return Medium;
    return Low;
}

PlayerSettings& PlayerSettings::shared() { return eng::engine().typeState<PlayerSettings>(typeid(PlayerSettings)); }

const SettingInfo& PlayerSettings::info(Setting s) { return kInfo[static_cast<size_t>(s)]; }

// The version goes up here too instead of returning to zero, so a fresh object stands at 1 and
// differs from a reader that starts at 0.
void PlayerSettings::reset() {
    for (size_t i = 0; i < values_.size(); ++i) values_[i] = kInfo[i].defaultValue;
    qualityStored_ = false;
    ++version_;
}

int PlayerSettings::whole(Setting s) const { return static_cast<int>(std::lround(get(s))); }

std::string PlayerSettings::storedText(Setting s, float value) {
    if (info(s).isSwitch) return value >= 0.5f ? "True" : "False";
    if (s == Setting::Quality) return PictureQuality::name(static_cast<int>(std::lround(value)));
    return decimal(value);
}

// NaN would pass through std::clamp unchanged, so parse() refuses it and set() swaps in the
// default before calling here.
float PlayerSettings::clamp(Setting s, float value, const char* where, const std::string& shown) const {
    const SettingInfo& i = info(s);
    float v = std::clamp(value, i.min, i.max);
    if (i.isSwitch || s == Setting::Quality) v = std::round(v);
    if (v != value && !(i.isSwitch && (value == 0.0f || value == 1.0f)))
        eng::log(std::string("Settings: ") + where + " " + i.key + " was " + shown + ", outside " + decimal(i.min) +
                 ".." + decimal(i.max) + "; now " + decimal(v));
    return v;
}

void PlayerSettings::load() {
    auto& prefs = eng::PrefsStore::instance();
    for (size_t n = 0; n < values_.size(); ++n) {
        const Setting s = static_cast<Setting>(n);
        const SettingInfo& i = kInfo[n];
        // The default goes in first, so a missing key or unreadable text can simply skip on, and a
        // second load keeps nothing from the first.
        values_[n] = i.defaultValue;
        if (s == Setting::Quality) qualityStored_ = false;
        if (!prefs.hasKey(i.key)) continue;
        const std::string stored = prefs.getString(i.key);
        const std::optional<float> v = parse(s, stored);
        if (!v) {
            eng::log(std::string("Settings: stored ") + i.key + " \"" + stored + "\" does not read as a " +
                     (i.isSwitch ? "switch (True or False)" : "number") + "; using " + storedText(s, i.defaultValue));
            continue;
        }
        values_[n] = clamp(s, *v, "stored", trimmedLower(stored));
        // Reached only when the preset could be read; otherwise the flag stays false and the
        // manager's frame timing may choose one.
        if (s == Setting::Quality) qualityStored_ = true;
    }
    ++version_;
}

float PlayerSettings::set(Setting s, float value) {
    const float wanted = std::isnan(value) ? info(s).defaultValue : value;
    const float v = clamp(s, wanted, "asked for", decimal(wanted));
    values_[static_cast<size_t>(s)] = v;
    eng::PrefsStore::instance().setString(info(s).key, storedText(s, v));
    if (s == Setting::Quality) qualityStored_ = true;
    ++version_;
    return v;
}
