#include "game/settings/quality_probe.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/log.h"
#include "game/core/player_settings.h"

void QualityProbe::frame() {
    const auto now = std::chrono::steady_clock::now();
    const bool first = last_ == std::chrono::steady_clock::time_point{};
    const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
    if (first || ++seen_ <= kSkipFrames) return;
    frameMs_.push_back(ms);
    if (static_cast<int>(frameMs_.size()) < kTimedFrames) return;
    std::nth_element(frameMs_.begin(), frameMs_.begin() + kTimedFrames / 2, frameMs_.end());
    const double median = frameMs_[kTimedFrames / 2];
    const int preset = PictureQuality::forFrameTime(median);
    PlayerSettings::shared().set(Setting::Quality, static_cast<float>(preset));
    char line[160];
    std::snprintf(line, sizeof line, "Settings: picture quality %s, chosen from a frame time of %.1f ms",
                  PictureQuality::name(preset), median);
    eng::log(line);
    frameMs_.clear();
}
