// The player's settings in force: each checked on the thing it changes (the controller's look,
// the camera, the mixer's gains, the renderer's quality, the frame-rate text, the controls'
// rectangles, the captions), stored values read, clamped and logged, and the first launch's
// quality chosen from the frames it timed.
#include "game/core/player_settings.h"

#include <gtest/gtest.h>

#include "engine/controls/first_person_controller.h"
#include "engine/controls/joystick.h"
#include "engine/controls/touch_controls.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/settings/captions.h"
#include "game/settings/frame_rate_plate.h"
#include "game/settings/player_settings_manager.h"
#include "tests/support/game_world.h"

namespace {

// 44100 samples of silence: the tests look at a clip's name and the gain of its voice, not at its
// sound.
eng::AudioClipPtr clip(const std::string& name) {
    return std::make_shared<eng::AudioClip>(name, 1, std::vector<float>(44100, 0.0f));
}

// A level in miniature: the manager, a player with its camera, the on-screen kit and a HUD
// group of action buttons with one button pinned to the bottom-right corner.
class SettingsWorld : public GameWorld {
public:
    // The scene is only registered here. Its callback runs when start() loads it and fills in
    // camera, fpc, kit and fireButton, which are null until then.
    SettingsWorld() {
        engine.addSubsystem<eng::InputSystem>();
        engine.addSubsystem<eng::UiSystem>();
        scene("Play", [this](eng::Scene& s) {
            s.create("PlayerSettingsManager").addComponent<PlayerSettingsManager>();
            auto& body = s.create("Player");
            camera = &s.create("PlayerCamera", &body).addComponent<eng::Camera>();
            fpc = &body.addComponent<eng::FirstPersonController>();
            kit = &eng::TouchControls::build(s.create("ControlsCanvas", &s.create("PlayerControls")));
            auto& hud = s.create("HUD", &s.create("MainPanel"));
            hud.addComponent<eng::Canvas>();
            hud.addComponent<eng::RectTransform>().stretch();
            auto& actions = s.create("Actions", &hud);
            actions.addComponent<eng::RectTransform>().stretch();
            auto& fire = s.create("ShootBtn", &actions);
            // Anchored to the corner and set 50 units in from the right, so a swap of sides has to
            // turn over both the anchor and the offset to reach the mirrored place.
            fire.addComponent<eng::RectTransform>().place({1.0f, 0.0f}, {200.0f, 200.0f}, {-50.0f, 40.0f});
            fireButton = &fire.addComponent<eng::Button>();
        });
    }
    // Stored values a test wants read have to be in the store before this call, and so does a
    // change of the headless flag.
    void start() {
        load("Play");
        frames(1);
    }
    PlayerSettings& settings() { return PlayerSettings::shared(); }
    // Runs the layout first, so that a change made since the last one is already in the rectangle.
    // Neither the UiSystem nor the RectTransform is checked for null: the component handed in has
    // to sit on an object that has one.
    eng::UiRect rectOf(const eng::Component& c) {
        engine.subsystem<eng::UiSystem>()->layoutNow();
        return c.gameObject().getComponent<eng::RectTransform>()->windowRect();
    }
    // The gain the mixer last gave the newest voice of `clipName`.
    float gainOf(const std::string& clipName) {
        // Requests stand in the order they were made, so going from the end finds the newest. A
        // clip never asked for gives -1, which matches none of the gains expected in these tests.
        for (auto it = recorder().requests().rbegin(); it != recorder().requests().rend(); ++it)
            if (it->clip == clipName) return recorder().gain(it->voice);
        return -1.0f;
    }
    // Usable once start() has loaded the scene, since the instance is dereferenced unchecked.
    PlayerSettingsManager& manager() { return *PlayerSettingsManager::instance; }

    eng::Camera* camera = nullptr;
    eng::FirstPersonController* fpc = nullptr;
    eng::TouchControls* kit = nullptr;
    eng::Button* fireButton = nullptr;
};

TEST(PlayerSettings, StoredValuesAreReadClampedAndLoggedAndBadTextKeepsTheDefault) {
    SettingsWorld w;
    // Rows cover values past either end of a range, a number between spaces, names for a preset
    // and a switch (Medium reads as 1, True as 1), and text that cannot be read, which leaves the
    // default. "1e999" is too large for a float, yet it counts as above the range and becomes 150
    // instead of falling back to the default.
    const struct {
        Setting setting;
        const char* stored;
        float value;
        const char* logged;  // "" for nothing
    } cases[] = {
        {Setting::LookSensitivity, "9", 3.0f, "look_sensitivity_key was 9, outside 0.2..3; now 3"},
        {Setting::FieldOfView, "45", 60.0f, "field_of_view_key was 45, outside 60..90; now 60"},
        {Setting::MusicVolume, "-20", 0.0f, "music_volume_key was -20, outside 0..100; now 0"},
        {Setting::EffectsVolume, " 55 ", 55.0f, ""},
        {Setting::Quality, "Medium", 1.0f, ""},
        {Setting::Captions, "True", 1.0f, ""},
        {Setting::TouchOpacity, "abc", 100.0f,
         "touch_controls_opacity_key \"abc\" does not read as a number; using 100"},
        {Setting::LeftHanded, "maybe", 0.0f, "left_handed_key \"maybe\" does not read as a switch"},
        {Setting::TouchSize, "1e999", 150.0f, "touch_controls_size_key was 1e999, outside 75..150; now 150"},
    };
    for (const auto& c : cases) eng::PrefsStore::instance().setString(PlayerSettings::info(c.setting).key, c.stored);
    w.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_FLOAT_EQ(w.settings().get(c.setting), c.value);
        if (*c.logged) {
            EXPECT_EQ(w.countLog(c.logged), 1);
        }
    }
    // Text that reads well and lies in range, such as " 55 " or "Medium", is taken without a word
    // in the log.
    EXPECT_EQ(w.countLog("effects_volume_key"), 0);
    EXPECT_EQ(w.countLog("picture_quality_key"), 0);
    EXPECT_EQ(eng::PrefsStore::instance().getString("look_sensitivity_key"), "9") << "rewritten only by a change";

    // A change out of range is clamped, logged and stored as kept.
    EXPECT_FLOAT_EQ(w.settings().set(Setting::LookSensitivity, 0.05f), 0.2f);
    EXPECT_EQ(eng::PrefsStore::instance().getString("look_sensitivity_key"), "0.2");
    EXPECT_EQ(w.countLog("look_sensitivity_key was 0.05, outside 0.2..3; now 0.2"), 1);
}

TEST(PlayerSettings, EachSettingTakesHoldOnWhatItChanges) {
    SettingsWorld w;
    w.start();
    w.settings().set(Setting::LookSensitivity, 2.5f);
    w.settings().set(Setting::InvertLook, 1.0f);
    w.settings().set(Setting::FieldOfView, 82.0f);
    // The components are looked at after a frame, which gives the manager time to hand the new
    // values on.
    w.frames(1);
    EXPECT_FLOAT_EQ(w.fpc->lookSensitivity, 2.5f);
    EXPECT_TRUE(w.fpc->invertLook);
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 82.0f);

    // The mixer's gains, for what plays already and for what starts later.
    SoundManager* sound = SoundManager::instance();
    sound->PlayBackgroundMusic(clip("GamePlayClip"));
    w.settings().set(Setting::MusicVolume, 40.0f);
    w.settings().set(Setting::EffectsVolume, 70.0f);
    w.frames(1);
    // Volumes are kept from 0 to 100 and gains from 0 to 1, so 40 comes out as 0.4 and 70, for the
    // effect started later, as 0.7.
    EXPECT_NEAR(w.gainOf("GamePlayClip"), 0.4f, 1e-5f);
    sound->PlayEffect(clip("Door"));
    EXPECT_NEAR(w.gainOf("Door"), 0.7f, 1e-5f);
    w.settings().set(Setting::MusicVolume, 0.0f);
    w.frames(1);
    EXPECT_NEAR(w.gainOf("GamePlayClip"), 0.0f, 1e-5f);

    // The presets go from lowest to highest. Only the lowest does without shadows and sets a
    // nonzero windowPixels, while viewPixels is expected to be the same in all three.
    const struct {
        int preset;
        bool shadows;
        float scale;
        float windowPixels;
    } presets[] = {{0, false, 0.75f, 0.75e6f}, {1, true, 0.85f, 0.0f}, {2, true, 1.0f, 0.0f}};
    for (const auto& p : presets) {
        SCOPED_TRACE(p.preset);
        w.settings().set(Setting::Quality, static_cast<float>(p.preset));
        w.frames(1);
        EXPECT_EQ(eng::RenderQuality::current().shadows, p.shadows);
        EXPECT_FLOAT_EQ(eng::RenderQuality::current().renderScale, p.scale);
        EXPECT_FLOAT_EQ(eng::RenderQuality::current().viewPixels, 1.3e6f) << "a phone's view near 1.3 megapixels";
        EXPECT_FLOAT_EQ(eng::RenderQuality::current().windowPixels, p.windowPixels);
    }

    EXPECT_FALSE(w.manager().frameRate->plate->activeSelf());
    w.settings().set(Setting::ShowFrameRate, 1.0f);
    w.seconds(1.0);
    // Shown is asked of the whole hierarchy, because an active plate under a hidden parent could
    // not be seen; for hidden, the plate's own switch is enough.
    EXPECT_TRUE(w.manager().frameRate->plate->activeInHierarchy());
    EXPECT_EQ(w.manager().frameRate->text->text, "60 FPS");
    w.settings().set(Setting::ShowFrameRate, 0.0f);
    w.frames(1);
    EXPECT_FALSE(w.manager().frameRate->plate->activeSelf());
}

TEST(PlayerSettings, TheControlsFollowTheirSizeOpacityAndSideTheActionButtonsSwapToo) {
    SettingsWorld w;
    w.start();
    // Taken before any change, at size 100 and right-handed, as the reference for what follows: a
    // size of 150 has to make the joystick 1.5 times this width.
    const eng::UiRect stick = w.rectOf(*w.kit->joystick), fire = w.rectOf(*w.fireButton);
    const float width = static_cast<float>(eng::Screen::width());
    w.settings().set(Setting::TouchSize, 150.0f);
    w.settings().set(Setting::TouchOpacity, 40.0f);
    w.frames(1);
    EXPECT_NEAR(w.rectOf(*w.kit->joystick).width(), stick.width() * 1.5f, 0.5f);
    EXPECT_NEAR(w.rectOf(*w.fireButton).width(), fire.width(), 0.5f) << "the action buttons keep their size";

    // Back to the reference size first, so that the mirrored joystick can be compared with the
    // first rectangle edge by edge.
    w.settings().set(Setting::TouchSize, 100.0f);
    w.settings().set(Setting::LeftHanded, 1.0f);
    w.frames(1);
    const eng::UiRect stickLeft = w.rectOf(*w.kit->joystick), fireLeft = w.rectOf(*w.fireButton);
    // A mirrored x is the width less x, which also swaps the edges: the new right edge comes from
    // the old left one. On a screen 1000 wide, a button from 750 to 950 would land at 50 to 250.
    EXPECT_NEAR(stickLeft.max.x, width - stick.min.x, 0.5f) << "the joystick goes right";
    EXPECT_NEAR(fireLeft.min.x, width - fire.max.x, 0.5f) << "the action buttons go left";
    EXPECT_NEAR(fireLeft.min.y, fire.min.y, 0.5f);
    w.settings().set(Setting::LeftHanded, 0.0f);
    w.frames(1);
    EXPECT_NEAR(w.rectOf(*w.fireButton).min.x, fire.min.x, 0.5f) << "and back";
}

TEST(PlayerSettings, ACaptionShowsForALaughAndIsGoneTwoSecondsLater) {
    SettingsWorld w;
    w.start();
    SoundManager* sound = SoundManager::instance();
    eng::GameObject& plate = *w.manager().captions->plate;
    sound->PlayEffect(clip("EvilLaugh"));
    w.frames(1);
    EXPECT_FALSE(plate.activeSelf()) << "captions are off by default";

    w.settings().set(Setting::Captions, 1.0f);
    // With effects off the caption must still come, so it has to hang on the call to PlayEffect
    // and not on a voice being heard.
    sound->EffectsEnabled(false);  // a player who cannot hear them may well turn effects off
    sound->PlayEffect(clip("GenericButtonClick"));
    w.frames(1);
    EXPECT_FALSE(plate.activeSelf()) << "a click is not one of the sounds that matter";
    sound->PlayEffect(clip("EvilLaugh"));
    w.frames(1);
    ASSERT_TRUE(plate.activeInHierarchy());
    EXPECT_EQ(w.manager().captions->text->text, "[a monster laughs]");
    // Window y grows downwards, so a top edge past 60% of the height means the lower part of the
    // screen.
    const auto& r = plate.getComponent<eng::RectTransform>()->windowRect();
    EXPECT_GT(r.min.y, eng::Screen::height() * 0.6f) << "at the bottom of the screen";
    // One frame and 1.9 seconds after the laugh still lie within the two seconds; 0.2 more make
    // about 2.1, just past them.
    w.seconds(1.9);
    EXPECT_TRUE(plate.activeSelf());
    w.seconds(0.2);
    EXPECT_FALSE(plate.activeSelf());
    // Captions are looked up by clip name, so the odd spelling has to stay the same here, in the
    // lookup and in the call that plays the sound.
    for (const char* c : {"Door", "IncorectPassword", "death", "MagicSound"})
        EXPECT_FALSE(Captions::captionFor(c).empty()) << c;
}

TEST(PlayerSettings, TheFirstLaunchTimesItsFramesToChooseTheQualityLaterLaunchesKeepIt) {
    // The frames the probe leaves out, those it times and two to spare, so that a choice that is
    // going to be made has been made by then.
    const int enough = QualityProbe::kSkipFrames + QualityProbe::kTimedFrames + 2;
    {
        SettingsWorld w;  // headless: nothing drawn, nothing to time
        w.start();
        w.frames(enough);
        EXPECT_EQ(w.countLog("chosen from a frame time of"), 0);
        EXPECT_FALSE(w.settings().qualityStored());
    }
    {
        SettingsWorld w;
        w.engine.setHeadless(false);
        w.start();
        w.frames(enough);
        EXPECT_EQ(w.countLog("chosen from a frame time of"), 1);
        // What is checked is that a preset was stored, not which one, since the test does not set
        // the frame times of this run.
        EXPECT_TRUE(w.settings().qualityStored());
        EXPECT_FALSE(eng::PrefsStore::instance().getString("picture_quality_key").empty());
    }
    SettingsWorld w;
    w.engine.setHeadless(false);
    // A stored preset, be it the lowest, counts as a choice already made: the same number of
    // frames must not bring about another.
    eng::PrefsStore::instance().setString("picture_quality_key", "Low");
    w.start();
    w.frames(enough);
    EXPECT_EQ(w.countLog("chosen from a frame time of"), 0);
    EXPECT_EQ(w.settings().whole(Setting::Quality), PictureQuality::Low);
    EXPECT_FALSE(eng::RenderQuality::current().shadows);
    // As frame rates, 8 ms is 125 a second, 28 ms about 36 and 60 ms about 17.
    EXPECT_EQ(PictureQuality::forFrameTime(8.0), PictureQuality::High);
    EXPECT_EQ(PictureQuality::forFrameTime(28.0), PictureQuality::Medium);
    EXPECT_EQ(PictureQuality::forFrameTime(60.0), PictureQuality::Low);
}

// After its first choice (in the menus) the probe lowers the preset when the frames of play take
// longer, never raises it (a lower preset's quicker frames would flip it back), does not time the
// first frames of a scene, and stops once the player chooses.
TEST(PlayerSettings, TheProbeOnlyLowersThePresetInPlayUntilThePlayerChooses) {
    SettingsWorld w;
    w.engine.setHeadless(false);
    w.start();
    // A probe of the test's own, fed frame times by hand through timed(), so the outcome does not
    // hang on the speed of the machine. The settings it changes are the shared ones.
    QualityProbe probe;
    // Their values are never used. The probe is told the scene by a pointer, so two variables with
    // different addresses stand for two scenes.
    int menu = 0, level = 0;
    auto run = [&](int frames, double ms, const int& scene) {
        for (int i = 0; i < frames; ++i) probe.timed(ms, &scene);
    };
    auto quality = [&] { return w.settings().whole(Setting::Quality); };
    const int enough = QualityProbe::kSkipFrames + QualityProbe::kTimedFrames;
    ASSERT_TRUE(probe.active(w.settings()));
    run(enough, 8.0, menu);
    EXPECT_EQ(quality(), PictureQuality::High);
    EXPECT_EQ(w.countLog("chosen from a frame time of 8.0 ms"), 1);

    // A new scene's first frames (its loading) are not timed.
    run(QualityProbe::kSkipFrames, 500.0, level);
    run(QualityProbe::kTimedFrames, 8.0, level);
    EXPECT_EQ(quality(), PictureQuality::High);

    // Holds a full set of timed frames even if the probe leaves some out first. 28 ms asks for
    // Medium and 70 ms for Low, so the preset comes down one step at a time.
    run(enough, 28.0, level);
    EXPECT_EQ(quality(), PictureQuality::Medium);
    run(enough, 70.0, level);
    EXPECT_EQ(quality(), PictureQuality::Low);
    EXPECT_EQ(w.countLog("lowered in play from a frame time of 70.0 ms"), 1);
    // Three rounds at 8 ms, a time that chose High in the menu, must leave Low in place.
    run(3 * enough, 8.0, level);
    EXPECT_EQ(quality(), PictureQuality::Low) << "never raised again";
    EXPECT_TRUE(probe.active(w.settings()));

    // The presets the probe set itself left it active, as checked just above; the same setting
    // changed from outside has to end its work.
    w.settings().set(Setting::Quality, static_cast<float>(PictureQuality::Medium));
    EXPECT_FALSE(probe.active(w.settings())) << "the player's choice is the player's";
}

}  // namespace
