#pragma once
// LevelMusic: switches the background music from the menu theme to the level theme when the
// level scene starts. Stands in until the level set-up does this itself.
#include "engine/scene/component.h"

class LevelMusic : public eng::Component {
    ENG_COMPONENT(LevelMusic)
public:
    void start() override;
};
