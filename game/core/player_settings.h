#pragma once
// The player's own settings: look, sound, picture, touch controls and captions. Each value lives
// in the preference store under a key of its own (text: numbers in decimal, switches "True" or
// "False", the quality preset "Low", "Medium" or "High"). They are read once at start; a stored
// value outside its range is clamped and the log says so; a value that does not read at all
// keeps its default, logged too. A change is stored at once and is in force from the next frame.
//
// PlayerSettings::shared() is the one set of values of the running engine (a fresh engine, as a
// new run or a test makes, starts from the defaults).
#include <array>
#include <string>

enum class Setting {
    LookSensitivity,  // multiplies the look pad's, the mouse's and the stick's degrees, 0.2..3
    InvertLook,       // switch: dragging up looks down
    FieldOfView,      // the player camera's vertical field of view, 60..90 degrees
    MusicVolume,      // percent, 0..100
    EffectsVolume,    // percent, 0..100
    Quality,          // 0 low, 1 medium, 2 high (see PictureQuality)
    ShowFrameRate,    // switch: frames per second in the top corner
    TouchSize,        // the on-screen controls' size, percent, 75..150
    TouchOpacity,     // the on-screen controls' opacity, percent, 20..100
    LeftHanded,       // switch: joystick and look pad swap sides with the action buttons
    Captions,         // switch: captions for the sounds that matter in play
    Count
};

struct SettingInfo {
    const char* key;   // the preference key
    const char* name;  // for the log
    float min, max, defaultValue, step;
    bool isSwitch;
};

// The picture presets: shadows and the share of the window's width and height the 3D view is
// drawn at. A window of more than kViewPixels (a phone's 2400×1080) first takes the scale that
// brings it down to that many, then the preset's share (eng::RenderQuality). Low also draws the
// whole window at no more than kLowWindowPixels where the platform can (the browser's canvas):
// a phone without a GPU to speak of then still draws 30 frames a second.
struct PictureQuality {
    static constexpr int Low = 0, Medium = 1, High = 2;
    static constexpr float kViewPixels = 1.3e6f;
    static constexpr float kLowWindowPixels = 0.75e6f;
    bool shadows;
    float renderScale;
    float windowPixels;  // 0: the window at its full size
    static PictureQuality of(int preset);
    static const char* name(int preset);  // "Low", "Medium", "High"
    // The preset a machine gets from its measured frame time (milliseconds) on first launch.
    static int forFrameTime(double milliseconds);
};

class PlayerSettings {
public:
    PlayerSettings() { reset(); }
    static PlayerSettings& shared();
    static const SettingInfo& info(Setting s);

    // Reads every value from the preference store (clamping and logging what needs it).
    void load();
    float get(Setting s) const { return values_[static_cast<size_t>(s)]; }
    bool on(Setting s) const { return get(s) >= 0.5f; }
    int whole(Setting s) const;
    // Clamps (logging a value out of range), stores under its key and returns what was kept.
    float set(Setting s, float value);
    // Whether the store held a quality preset at start (else the first launch measures one).
    bool qualityStored() const { return qualityStored_; }
    // Bumped by every change, so the parts that apply settings know when to look again.
    unsigned version() const { return version_; }
    // Back to the defaults, nothing read (tests).
    void reset();

    // The text a setting is stored as.
    static std::string storedText(Setting s, float value);

private:
    float clamp(Setting s, float value, const char* where, const std::string& shown) const;
    std::array<float, static_cast<size_t>(Setting::Count)> values_{};
    bool qualityStored_ = false;
    unsigned version_ = 0;
};
