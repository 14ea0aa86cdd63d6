#pragma once
// QualityProbe: on a first launch (no picture preset stored) the picture preset is chosen from how
// long the machine's drawn frames take. Fed once a frame; after the first few frames (start-up
// work, not the steady frame) it times a run of frames and stores the preset their median calls for.
#include <chrono>
#include <vector>

class QualityProbe {
public:
    static constexpr int kSkipFrames = 20, kTimedFrames = 60;

    void frame();

private:
    std::vector<double> frameMs_;
    int seen_ = 0;
    std::chrono::steady_clock::time_point last_{};
};
