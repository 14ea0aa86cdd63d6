#pragma once
// A lamp: light from its position falling to nothing at `range` metres. The renderer uses the
// eight nearest the camera each frame; point lights cast no shadows.
#include <glm/glm.hpp>

#include "engine/render/instance_list.h"
#include "engine/scene/component.h"

namespace eng {

class PointLight : public Component, public InstanceList<PointLight> {
    ENG_COMPONENT(PointLight)
public:
    glm::vec3 color{1.0f, 0.85f, 0.6f};
    float range = 6.0f;  // metres
    float intensity = 1.0f;
};

}  // namespace eng
