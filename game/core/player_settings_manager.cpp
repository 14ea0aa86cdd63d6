/*
 * Compares the settings' version and the active scene with what it last applied, once a frame, and
 * pushes the values into the look, sound, renderer and on-screen controls when either has moved
 * on. awake() loads the settings and builds the overlay; the first update then applies everything.
 * Sounds reach the captions through static calls, which find the single instance themselves and do
 * nothing without it. While no quality preset is stored, the same update times drawn frames, and
 * the preset it picks is applied through the usual version check.
 */
#include "game/core/player_settings_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/controls/control_layout.h"
#include "engine/controls/first_person_controller.h"
#include "engine/controls/touch_controls.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "game/core/player_settings.h"
#include "game/core/sound_manager.h"

eng::Ref<PlayerSettingsManager> PlayerSettingsManager::instance;

namespace {

// Over the HUD and the panels, under the menus' focus ring and the adverts' own canvases.
constexpr int kOverlaySortOrder = 15000;
// The HUD's group of action buttons, which swaps sides with the controls.
constexpr const char* kActionsPath = "MainPanel/HUD/Actions";

struct Caption {
    const char* clip;
    const char* text;
};
// Clip names are compared exactly, capitals and spelling included, so each must be written just as
// the caller passes it. Keep the closing bracket: heardFrom() puts the direction in front of it.
constexpr Caption kCaptions[] = {
    {"EvilLaugh", "[a monster laughs]"},
    {"Door", "[a door creaks open]"},
    {"IncorectPassword", "[wrong code: buzz]"},
    {"death", "[a monster dies]"},
    {"MagicSound", "[magic shimmer]"},
    // A monster on its way.
    {"MonsterStep", "[heavy footsteps]"},
    {"MonsterGrunt", "[a monster grunts]"},
    {"Heartbeat", "[your heart pounds]"},
    {"ChaseMusic", "[chase music: a monster is after you]"},
    {"Explosion", "[an explosion]"},
    {"BulletHit", "[a bullet strikes]"},
};

eng::GameObject& pinned(eng::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    eng::GameObject& go = parent.scene().create(name, &parent);
    go.addComponent<eng::RectTransform>().place(anchor, size, pos);
    return go;
}

eng::Text& label(eng::GameObject& parent, float size) {
    eng::GameObject& go = parent.scene().create("Text", &parent);
    go.addComponent<eng::RectTransform>().stretch(8.0f);
    auto& t = go.addComponent<eng::Text>();
    t.fontSize = size;
    t.color = glm::vec4(1.0f);
    t.alignment = eng::TextAlign::MiddleCenter;
    t.style = eng::FontStyle::Bold;
    t.raycastTarget = false;
    return t;
}

}  // namespace

std::string PlayerSettingsManager::captionFor(const std::string& clipName) {
    for (const Caption& c : kCaptions)
        if (clipName == c.clip) return c.text;
    return "";
}

void PlayerSettingsManager::heard(const std::string& clipName) {
    PlayerSettingsManager* m = instance.get();
    if (!m || !PlayerSettings::shared().on(Setting::Captions)) return;
    const std::string text = captionFor(clipName);
    if (!text.empty()) m->showCaption(text);
}

void PlayerSettingsManager::heardFrom(const std::string& clipName, const std::string& where) {
    PlayerSettingsManager* m = instance.get();
    if (!m || !PlayerSettings::shared().on(Setting::Captions)) return;
    std::string text = captionFor(clipName);
    if (text.empty()) return;
    // The place goes inside the bracket: "[a monster grunts]" heard "ahead" becomes "[a monster
    // grunts, ahead]".
    if (!where.empty() && text.back() == ']') text.insert(text.size() - 1, ", " + where);
    m->showCaption(text);
}

void PlayerSettingsManager::awake() {
    // A second copy, as when the first scene opens again, removes its whole object and leaves
    // before it can reload the settings or build another overlay.
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
    eng::engine().scenes().dontDestroyOnLoad(gameObject());
    // Loading raises the version above the 0 in appliedVersion_, so the first update applies
    // everything.
    PlayerSettings::shared().load();
    buildOverlay();
}

void PlayerSettingsManager::buildOverlay() {
    eng::GameObject& canvasObject = gameObject().scene().create("SettingsOverlay", &gameObject());
    canvasObject.addComponent<eng::Canvas>().sortOrder = kOverlaySortOrder;
    canvasObject.addComponent<eng::RectTransform>().stretch();
    canvasObject.addComponent<eng::SafeAreaFrame>();  // the 1920×1080 box, fitted into the safe area

    // The caption at the bottom, just above the banner strip's zone.
    eng::GameObject& plate = pinned(canvasObject, "Caption", {0.5f, 0.0f}, {1000.0f, 84.0f}, {0.0f, 160.0f});
    auto& shade = plate.addComponent<eng::Image>();
    shade.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.75f);
    shade.cornerRadius = 20.0f;
    shade.raycastTarget = false;  // captions never take a tap
    captionText = &label(plate, 44.0f);
    plate.setActive(false);
    captionPlate = &plate;

    // The frame rate at the top, right of the middle, clear of the clock and the corner buttons.
    eng::GameObject& fps = pinned(canvasObject, "FrameRate", {0.5f, 1.0f}, {190.0f, 50.0f}, {260.0f, -6.0f});
    auto& back = fps.addComponent<eng::Image>();
    back.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.55f);
    back.cornerRadius = 12.0f;
    back.raycastTarget = false;
    frameRateText = &label(fps, 30.0f);
    frameRateText->text = "-- FPS";
    fps.setActive(false);
    frameRatePlate = &fps;
}

// A newer caption replaces the one showing and starts the two seconds afresh; unscaled time lets
// it expire while the game is paused.
void PlayerSettingsManager::showCaption(const std::string& text) {
    if (eng::Text* t = captionText.get()) t->text = text;
    if (eng::GameObject* p = captionPlate.get()) p->setActive(true);
    captionUntil_ = eng::time().unscaledTime + kCaptionSeconds;
    eng::log("Caption: " + text);
}

void PlayerSettingsManager::update() {
    if (instance.get() != this) return;
    PlayerSettings& settings = PlayerSettings::shared();
    // Only drawn frames say what the machine's picture costs; a headless run times nothing, so
    // that its runs repeat exactly and a later launch with a window still chooses.
    if (!settings.qualityStored() && !eng::engine().headless()) probeFrame();

    eng::Scene* scene = eng::engine().scenes().activeScene();
    const long long frames = eng::engine().scenes().activeSceneFrames();
    // The frame count catches what the pointer can't: a scene opened anew at the same address.
    // Going from 500 frames back to 0 triggers a full apply even though version and pointer match.
    if (settings.version() != appliedVersion_ || scene != appliedScene_ || frames < appliedFrames_) applyAll();
    appliedFrames_ = frames;

    if (eng::GameObject* p = captionPlate.get(); p && p->activeSelf() && eng::time().unscaledTime >= captionUntil_)
        p->setActive(false);
    updateFrameRate();
}

// Measures from one call to the next. The first call only sets the clock, the next 20 are let pass
// and the 60 after that are kept, so the choice falls on call 81.
void PlayerSettingsManager::probeFrame() {
    const auto now = std::chrono::steady_clock::now();
    const bool first = lastFrame_ == std::chrono::steady_clock::time_point{};
    const double ms = std::chrono::duration<double, std::milli>(now - lastFrame_).count();
    lastFrame_ = now;
    if (first || ++probeSeen_ <= kProbeSkip) return;  // start-up work is not the steady frame
    probeMs_.push_back(ms);
    if (static_cast<int>(probeMs_.size()) < kProbeFrames) return;
    // Only the middle element needs its place, so there is no full sort. The median ignores a few
    // stalls: 50 frames at 17 ms and 10 at 200 ms still give 17 and High, where the mean, 47.5 ms,
    // would give Low.
    std::nth_element(probeMs_.begin(), probeMs_.begin() + kProbeFrames / 2, probeMs_.end());
    const double median = probeMs_[kProbeFrames / 2];
    const int preset = PictureQuality::forFrameTime(median);
    // Storing the preset ends the timing, since qualityStored() turns true, and raises the
    // version, so update() applies it later in the same frame.
    PlayerSettings::shared().set(Setting::Quality, static_cast<float>(preset));
    char line[160];
    std::snprintf(line, sizeof line, "Settings: picture quality %s, chosen from a frame time of %.1f ms",
                  PictureQuality::name(preset), median);
    eng::log(line);
    probeMs_.clear();
}

void PlayerSettingsManager::applyAll() {
    PlayerSettings& settings = PlayerSettings::shared();
    appliedVersion_ = settings.version();
    eng::Scene* scene = eng::engine().scenes().activeScene();
    appliedScene_ = scene;

    applyLook();
    // With no live sound service the volumes are left out until the next applyAll(). Percent
    // becomes a fraction: 75 is passed as 0.75.
    if (SoundManager* sound = SoundManager::live()) {
        sound->MusicVolume(settings.get(Setting::MusicVolume) / 100.0f);
        sound->EffectsVolume(settings.get(Setting::EffectsVolume) / 100.0f);
    }
    const PictureQuality q = PictureQuality::of(settings.whole(Setting::Quality));
    eng::RenderQuality::current() = {q.shadows, q.renderScale, PictureQuality::kViewPixels, q.windowPixels};
    if (eng::GameObject* fps = frameRatePlate.get()) fps->setActive(settings.on(Setting::ShowFrameRate));
    if (scene) applyControls(*scene);
}

void PlayerSettingsManager::applyLook() {
    const PlayerSettings& settings = PlayerSettings::shared();
    for (eng::FirstPersonController* fpc : eng::engine().findObjectsOfType<eng::FirstPersonController>(true)) {
        fpc->lookSensitivity = settings.get(Setting::LookSensitivity);
        fpc->invertLook = settings.on(Setting::InvertLook);
        // Falls back to the controller's first child when no camera object is set; if that has no
        // Camera, the look settings still hold and only the field of view is skipped.
        eng::GameObject* cam = fpc->cameraObject ? fpc->cameraObject.get() : fpc->gameObject().child(0);
        if (eng::Camera* c = cam ? cam->getComponent<eng::Camera>() : nullptr)
            c->fieldOfView = settings.get(Setting::FieldOfView);
    }
}

void PlayerSettingsManager::applyControls(eng::Scene& scene) {
    const PlayerSettings& settings = PlayerSettings::shared();
    const bool left = settings.on(Setting::LeftHanded);
    for (eng::TouchControls* kit : eng::engine().findObjectsOfType<eng::TouchControls>(true)) {
        auto* layout = kit->gameObject().getComponent<eng::ControlLayout>();
        if (!layout) layout = &kit->gameObject().addComponent<eng::ControlLayout>();
        layout->apply(settings.get(Setting::TouchSize) / 100.0f, settings.get(Setting::TouchOpacity) / 100.0f, left);
    }
    if (eng::GameObject* actions = scene.findPath(kActionsPath)) {
        auto* layout = actions->getComponent<eng::ControlLayout>();
        if (!layout) layout = &actions->addComponent<eng::ControlLayout>();
        // Size and opacity stay at 1 here: the touch sliders leave the action buttons alone, and
        // only the left-handed switch reaches them.
        layout->apply(1.0f, 1.0f, left);
    }
}

// Averages over at least half a second of real time: 30 frames in 0.5 s show as 60 FPS. The
// threshold also keeps the divisor above zero.
void PlayerSettingsManager::updateFrameRate() {
    eng::GameObject* plate = frameRatePlate.get();
    // While the display is hidden the counters stay at zero, so switching it on later starts a
    // fresh window.
    if (!plate || !plate->activeSelf()) {
        fpsFrames_ = 0;
        fpsSeconds_ = 0.0;
        return;
    }
    ++fpsFrames_;
    fpsSeconds_ += eng::time().unscaledDeltaTime;
    if (fpsSeconds_ < 0.5) return;
    const int fps = static_cast<int>(std::lround(fpsFrames_ / fpsSeconds_));
    if (eng::Text* t = frameRateText.get()) t->text = std::to_string(fps) + " FPS";
    fpsFrames_ = 0;
    fpsSeconds_ = 0.0;
}
