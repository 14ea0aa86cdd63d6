#pragma once
// MarkerHandler: a goal trigger. The player walking into its volume completes the level.
#include "engine/scene/component.h"

class MarkerHandler : public eng::Component {
    ENG_COMPONENT(MarkerHandler)
public:
    void onTriggerEnter(eng::GameObject& other) override;
};
