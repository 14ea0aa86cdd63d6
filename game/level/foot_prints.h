#pragma once
// FootPrints: a footprint sprite that alternates between its image and the mirrored image every
// 0.4 s of game time, so a trail of them reads as steps.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/scene/transform.h"
#include "engine/time/routine.h"

class FootPrints : public eng::Component {
    ENG_COMPONENT(FootPrints)
public:
    static constexpr float kStepSeconds = 0.4f;

    eng::Ref<eng::GameObject> Target;  // where the trail leads (for the scene's author)

    void start() override;

private:
    eng::Routine Blinking();
    bool IsBlinking = false;
    eng::Ref<eng::GameObject> PlayerPos;  // the level's spawn point
};
