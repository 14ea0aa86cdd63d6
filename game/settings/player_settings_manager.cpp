/*
 * Keeps the engine in step with the stored player settings. awake claims the single instance,
 * loads the settings and builds the overlay; update then feeds the quality probe and compares the
 * settings version, the active scene and its frame count with those last seen. A difference makes
 * applyAll push the whole set out again, so one setting changing costs a full pass.
 */
#include "game/settings/player_settings_manager.h"

#include "engine/controls/control_layout.h"
#include "engine/controls/first_person_controller.h"
#include "engine/controls/touch_controls.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "game/core/player_settings.h"
#include "game/core/sound_manager.h"
#include "game/settings/captions.h"
#include "game/settings/frame_rate_plate.h"

eng::Ref<PlayerSettingsManager> PlayerSettingsManager::instance;

namespace {

// Over the HUD and the panels, under the menus' focus ring and the adverts' own canvases.
constexpr int kOverlaySortOrder = 15000;
// The HUD's group of action buttons, which swaps sides with the controls.
constexpr const char* kActionsPath = "MainPanel/HUD/Actions";

}  // namespace

void PlayerSettingsManager::awake() {
    // A second copy, such as one in a reopened scene, removes itself and returns before it can
    // reload the settings or build another overlay.
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
    eng::engine().scenes().dontDestroyOnLoad(gameObject());
    PlayerSettings::shared().load();
    buildOverlay();
}

void PlayerSettingsManager::buildOverlay() {
    eng::GameObject& canvasObject = gameObject().scene().create("SettingsOverlay", &gameObject());
    canvasObject.addComponent<eng::Canvas>().sortOrder = kOverlaySortOrder;
    canvasObject.addComponent<eng::RectTransform>().stretch();
    canvasObject.addComponent<eng::SafeAreaFrame>();  // the 1920×1080 box, fitted into the safe area
    captions = &canvasObject.addComponent<Captions>();
    frameRate = &canvasObject.addComponent<FrameRatePlate>();
}

void PlayerSettingsManager::update() {
    // Keeps a duplicate from applying anything should it still be updated before its destruction
    // takes effect.
    if (instance.get() != this) return;
    PlayerSettings& settings = PlayerSettings::shared();
    // Only drawn frames say what the machine's picture costs; a headless run times nothing, so
    // that its runs repeat exactly and a later launch with a window still chooses.
    if (!eng::engine().headless() && probe_.active(settings)) probe_.frame(eng::engine().scenes().activeScene());

    // Read after the probe has run, so a preset it has just stored can be applied in this same
    // update.
    eng::Scene* scene = eng::engine().scenes().activeScene();
    const long long frames = eng::engine().scenes().activeSceneFrames();
    // A scene reloaded at the same address would pass the pointer test, but its frame count gives
    // it away: falling from 900 to 1, say, triggers a new pass.
    if (settings.version() != appliedVersion_ || scene != appliedScene_ || frames < appliedFrames_) applyAll();
    // Recorded on each update, not just after applying, because the test needs the latest count to
    // notice a drop.
    appliedFrames_ = frames;
}

void PlayerSettingsManager::applyAll() {
    PlayerSettings& settings = PlayerSettings::shared();
    // The version is noted before the work starts, so a change made during the pass still differs
    // at the next update and is applied then.
    appliedVersion_ = settings.version();
    eng::Scene* scene = eng::engine().scenes().activeScene();
    appliedScene_ = scene;

    applyLook();
    // Volumes are stored as percentages and passed on as fractions, 80 becoming 0.8. Without a
    // live sound manager they are skipped.
    if (SoundManager* sound = SoundManager::live()) {
        sound->MusicVolume(settings.get(Setting::MusicVolume) / 100.0f);
        sound->EffectsVolume(settings.get(Setting::EffectsVolume) / 100.0f);
    }
    const PictureQuality q = PictureQuality::of(settings.whole(Setting::Quality));
    eng::RenderQuality::current() = {q.shadows, q.renderScale, PictureQuality::kViewPixels, q.windowPixels};
    if (scene) applyControls(*scene);
}

void PlayerSettingsManager::applyLook() {
    const PlayerSettings& settings = PlayerSettings::shared();
    for (eng::FirstPersonController* fpc : eng::engine().findObjectsOfType<eng::FirstPersonController>(true)) {
        fpc->lookSensitivity = settings.get(Setting::LookSensitivity);
        fpc->invertLook = settings.on(Setting::InvertLook);
        // When no camera object is assigned, the controller's first child is tried; if that has no
        // Camera, the field of view is left alone.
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
        // The layout component is added on the first pass and found again on later ones, so
        // repeated passes don't stack copies on the same kit.
        if (!layout) layout = &kit->gameObject().addComponent<eng::ControlLayout>();
        layout->apply(settings.get(Setting::TouchSize) / 100.0f, settings.get(Setting::TouchOpacity) / 100.0f, left);
    }
    if (eng::GameObject* actions = scene.findPath(kActionsPath)) {
        auto* layout = actions->getComponent<eng::ControlLayout>();
        if (!layout) layout = &actions->addComponent<eng::ControlLayout>();
        // Size and opacity stay at full here; the action buttons follow the left-handed setting
        // alone.
        layout->apply(1.0f, 1.0f, left);
    }
}
