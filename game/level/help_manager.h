/*
 * Declares a component whose start() hands over to AssignHelp(), which needs Arrow to be set.
 */
#pragma once
// HelpManager: shows the help arrow when it starts.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

class HelpManager : public eng::Component {
    ENG_COMPONENT(HelpManager)
public:
    std::vector<eng::Ref<eng::GameObject>> HelpTransforms;
    eng::Ref<eng::GameObject> Arrow;
    std::vector<glm::vec3> ArrowPostion;

    void AssignHelp();
    void start() override;

protected:
    // Registers AssignHelp under its name, besides the direct call from start().
    void bindOperations() override { bind("AssignHelp", &HelpManager::AssignHelp); }
};
