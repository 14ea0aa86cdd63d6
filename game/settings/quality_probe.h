#pragma once
// QualityProbe: on a first launch (no picture preset stored) the picture preset is chosen from how
// long the machine's drawn frames take. Fed once a frame; after the first few frames of a scene
// (start-up and loading work, not the steady frame) it times a run of frames and stores the preset
// their median calls for. For the rest of that launch it keeps timing and only ever lowers the
// preset: the first choice is timed in the menus, and a level costs far more to draw. It stops once
// the player picks a preset.
#include <chrono>
#include <vector>

class PlayerSettings;

class QualityProbe {
public:
    static constexpr int kSkipFrames = 20, kTimedFrames = 60;

    // Whether the probe still has a say in `settings`' preset.
    bool active(const PlayerSettings& settings) const;
    // One drawn frame of `scene`, timed by the clock.
    void frame(const void* scene);
    // One drawn frame of `scene` that took `ms` milliseconds.
    void timed(double ms, const void* scene);

private:
    std::vector<double> frameMs_;
    int seen_ = 0;
    int chosen_ = -1;  // the preset it stored, -1 before its first choice
    const void* scene_ = nullptr;
    std::chrono::steady_clock::time_point last_{};
};
