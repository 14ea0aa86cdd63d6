/*
 * Picks a picture preset from measured frame times. frame turns successive calls into intervals,
 * and timed skips the first ones in a scene, gathers a batch and maps its median to a preset.
 * Batches go on after the first choice, but can then only lower it.
 */
#include "game/settings/quality_probe.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/log.h"
#include "game/core/player_settings.h"

bool QualityProbe::active(const PlayerSettings& settings) const {
    // A negative chosen_ means nothing has been picked yet, so the probe runs only if no preset is
    // stored.
    if (chosen_ < 0) return !settings.qualityStored();
    return settings.whole(Setting::Quality) == chosen_;  // else the player has chosen since
}

void QualityProbe::frame(const void* scene) {
    const auto now = std::chrono::steady_clock::now();
    // A default time point marks the first call, which has no earlier frame to measure from.
    const bool first = last_ == std::chrono::steady_clock::time_point{};
    const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
    if (!first) timed(ms, scene);
}

void QualityProbe::timed(double ms, const void* scene) {
    if (scene != scene_) {
        scene_ = scene;
        seen_ = 0;
        frameMs_.clear();
    }
    if (++seen_ <= kSkipFrames) return;
    frameMs_.push_back(ms);
    if (static_cast<int>(frameMs_.size()) < kTimedFrames) return;
    // Puts the middle value in place without a full sort; a few long hitches barely move a median.
    std::nth_element(frameMs_.begin(), frameMs_.begin() + kTimedFrames / 2, frameMs_.end());
    const double median = frameMs_[kTimedFrames / 2];
    frameMs_.clear();
    const int preset = PictureQuality::forFrameTime(median);
    // With preset 2 chosen, a later batch giving 2 or 3 changes nothing, while 1 is stored. This
    // prevents switching back and forth.
    if (chosen_ >= 0 && preset >= chosen_) return;
    const bool lowered = chosen_ >= 0;
    chosen_ = preset;
    PlayerSettings::shared().set(Setting::Quality, static_cast<float>(preset));
    seen_ = 0;  // the frames right after a change build the new picture's targets and programs
    char line[160];
    std::snprintf(line, sizeof line, "Settings: picture quality %s, %s from a frame time of %.1f ms",
                  PictureQuality::name(preset), lowered ? "lowered in play" : "chosen", median);
    eng::log(line);
}
