/*
 * Averages the frame rate over windows of at least half a second and writes it on a plate whose
 * visibility follows the player's setting, polled on each update.
 */
#include "game/settings/frame_rate_plate.h"

#include <cmath>
#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/player_settings.h"
#include "game/settings/overlay_plate.h"

namespace {

// At the top, right of the middle, clear of the clock and the corner buttons.
constexpr OverlayPlateLook kLook{{0.5f, 1.0f}, {190.0f, 50.0f}, {260.0f, -6.0f}, 0.55f, 12.0f, 30.0f};

}  // namespace

void FrameRatePlate::awake() {
    text = &makeOverlayPlate(gameObject(), "FrameRate", kLook);
    text->text = "-- FPS";
    plate = text->gameObject().parent();
}

void FrameRatePlate::update() {
    eng::GameObject* p = plate.get();
    if (!p) return;
    const bool shown = PlayerSettings::shared().on(Setting::ShowFrameRate);
    if (p->activeSelf() != shown) p->setActive(shown);
    // Counts are dropped while hidden, so the first reading after switching on covers only frames
    // since then.
    if (!shown) {
        frames_ = 0;
        seconds_ = 0.0;
        return;
    }
    ++frames_;
    seconds_ += eng::time().unscaledDeltaTime;
    if (seconds_ < 0.5) return;
    // For example, 31 frames in 0.51 s give 60.8, shown as "61 FPS". The check above keeps the
    // divisor at 0.5 or more.
    if (eng::Text* t = text.get()) t->text = std::to_string(static_cast<int>(std::lround(frames_ / seconds_))) + " FPS";
    frames_ = 0;
    seconds_ = 0.0;
}
