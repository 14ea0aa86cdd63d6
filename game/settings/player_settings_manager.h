#pragma once
// PlayerSettingsManager: puts the player's settings (player_settings.h) in force, for the whole
// run. A persistent single instance from the first scene; when it is created it reads the
// settings, and from then on, each time a scene opens or a setting changes, it sets
//   - the player's look (sensitivity, inverted vertical look) and its camera's field of view,
//   - the sound service's music and effects volume,
//   - the renderer's quality from the picture preset,
//   - the on-screen controls' size and opacity, and their side (with the HUD's action buttons).
// It keeps the overlay canvas the captions and the frame-rate plate are drawn on, and on a first
// launch (no preset stored) has the quality probe choose the preset.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/settings/quality_probe.h"

namespace eng {
class Scene;
}  // namespace eng

class Captions;
class FrameRatePlate;

class PlayerSettingsManager : public eng::Component {
    ENG_COMPONENT(PlayerSettingsManager)
public:
    static eng::Ref<PlayerSettingsManager> instance;

    eng::Ref<Captions> captions;
    eng::Ref<FrameRatePlate> frameRate;

    void awake() override;
    void update() override;

    // Applies everything to what is loaded now.
    void applyAll();

private:
    void buildOverlay();
    void applyLook();
    void applyControls(eng::Scene& scene);

    unsigned appliedVersion_ = 0;
    const eng::Scene* appliedScene_ = nullptr;
    long long appliedFrames_ = 0;
    QualityProbe probe_;
};
