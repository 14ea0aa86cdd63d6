#pragma once
// Stands in for the level controller until the house and its levels are built: shows which level
// was chosen and offers the way back to the main menu.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"

class GamePlayPlaceholder : public eng::Component {
    ENG_COMPONENT(GamePlayPlaceholder)
public:
    eng::Ref<eng::Text> levelText;

    void MainMenuBtn();
    void start() override;

protected:
    void bindOperations() override { bind("MainMenuBtn", &GamePlayPlaceholder::MainMenuBtn); }
};
