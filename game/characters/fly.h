#pragma once
// fly: sends its object straight along its own backward axis (local -Z), 0.4 metres per 1/60 s
// of scaled game time — 24 metres a second at any frame rate, crawling while the game is paused.
#include "engine/scene/component.h"

class fly : public eng::Component {
    ENG_COMPONENT(fly)
public:
    static constexpr float kStepPerTick = 0.4f;

    void update() override;
};
