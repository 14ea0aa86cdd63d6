#pragma once
// PlayerSettingsManager: puts the player's settings (player_settings.h) in force, for the whole
// run. A persistent single instance from the first scene; when it is created it reads the
// settings, and from then on, each time a scene opens or a setting changes, it sets
//   - the player's look (sensitivity, inverted vertical look) and its camera's field of view,
//   - the sound service's music and effects volume,
//   - the renderer's quality from the picture preset,
//   - the on-screen controls' size and opacity, and their side (with the HUD's action buttons).
// It also draws the frame-rate display and the captions on a canvas of its own. On a first
// launch (no preset stored) it times the first frames and picks the preset from that.
#include <chrono>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class GameObject;
class Scene;
class Text;
}  // namespace eng

class PlayerSettingsManager : public eng::Component {
    ENG_COMPONENT(PlayerSettingsManager)
public:
    static eng::Ref<PlayerSettingsManager> instance;

    static constexpr double kCaptionSeconds = 2.0;  // real time
    // The frames timed on a first launch, after the first few are let pass.
    static constexpr int kProbeSkip = 20, kProbeFrames = 60;

    // A sound effect started; its caption shows when captions are on and it is one of those
    // that matter in play. Called by the sound service.
    static void heard(const std::string& clipName);
    // The same for a sound placed in the world, its caption saying where it comes from ("ahead").
    static void heardFrom(const std::string& clipName, const std::string& where);
    // The caption a clip gets, or "" for none.
    static std::string captionFor(const std::string& clipName);

    eng::Ref<eng::GameObject> captionPlate;
    eng::Ref<eng::Text> captionText;
    eng::Ref<eng::GameObject> frameRatePlate;
    eng::Ref<eng::Text> frameRateText;

    void awake() override;
    void update() override;

    // Applies everything to what is loaded now.
    void applyAll();

private:
    void buildOverlay();
    void probeFrame();
    void showCaption(const std::string& text);
    void applyLook();
    void applyControls(eng::Scene& scene);
    void updateFrameRate();

    unsigned appliedVersion_ = 0;
    const eng::Scene* appliedScene_ = nullptr;
    long long appliedFrames_ = 0;
    double captionUntil_ = 0.0;
    // Frame-rate display: frames and real seconds since the text last changed.
    int fpsFrames_ = 0;
    double fpsSeconds_ = 0.0;
    // First-launch timing.
    std::vector<double> probeMs_;
    int probeSeen_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
};
