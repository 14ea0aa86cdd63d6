#pragma once
// The sun: light along its transform's forward axis. The brightest active one lights the frame
// and, when `shadows` is on, casts the shadow map.
#include <glm/glm.hpp>

#include "engine/render/instance_list.h"
#include "engine/scene/component.h"

namespace eng {

class DirectionalLight : public Component, public InstanceList<DirectionalLight> {
    ENG_COMPONENT(DirectionalLight)
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    bool shadows = true;

    glm::vec3 direction() const;  // world, unit length, the way the light travels
    // The active light the renderer uses, or nullptr.
    static DirectionalLight* dominant();
};

}  // namespace eng
