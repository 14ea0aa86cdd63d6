#pragma once
// TimeHandler: counts the level's time limit down while its object is active, shows what is left
// as minutes and seconds on the HUD, and when it runs out offers the continue (the watch-video
// panel). A continue that is granted starts a fresh, shorter allowance; when that runs out too
// the level fails.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

class TimeHandler : public eng::Component {
    ENG_COMPONENT(TimeHandler)
public:
    static inline eng::Ref<TimeHandler> instance;

    float timeLeft = 0.0f;  // seconds
    bool check = true;      // the countdown runs while true
    int live = 0;           // continue offers made in this level (0 or 1)

    // "MM:SS" for a time left in seconds: whole minutes (at least two digits), then the seconds
    // within the minute with the fraction dropped. Zero or less reads 00:00.
    static std::string Format(float seconds);
    // What a granted continue gives: a third of the level's time, at least 30 s.
    static float ContinueAllowance(float levelTime);

    // Restarts the countdown after a granted continue.
    void Continue(float seconds);

    void awake() override;
    void start() override;
    void update() override;

private:
    void show(float seconds);

    // What the clock shows now: its text is made again only when the whole second shown changes.
    std::string shown_;
    long shownSeconds_ = -1;
};
