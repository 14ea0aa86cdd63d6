#pragma once
// Scene-wide look: ambient light, fog and the sky. Content adds one to an object of its scene;
// the renderer uses the one in the current scene (else one in the persistent scene, else these
// defaults).
#include <glm/glm.hpp>

#include "engine/render/instance_list.h"
#include "engine/scene/component.h"

namespace eng {

class Scene;

struct RenderLook {
    // Ambient light is a blend from ground to sky by the surface's facing, for soft shading.
    glm::vec3 ambientSky{0.42f, 0.47f, 0.56f};
    glm::vec3 ambientGround{0.27f, 0.25f, 0.22f};
    bool fog = true;
    glm::vec3 fogColor{0.74f, 0.82f, 0.92f};  // the horizon's colour, so far ground fades into it
    float fogStart = 30.0f;                   // metres from the camera
    float fogEnd = 140.0f;
    glm::vec3 skyTop{0.28f, 0.50f, 0.86f};
    glm::vec3 skyHorizon{0.74f, 0.82f, 0.92f};
    glm::vec3 skyGround{0.62f, 0.66f, 0.68f};
    float shadowDistance = 35.0f;  // metres from the camera that the shadow map covers
};

class RenderSettings : public Component, public InstanceList<RenderSettings> {
    ENG_COMPONENT(RenderSettings)
public:
    RenderLook look;

    // The look in force: the active scene's settings, then the persistent scene's, then defaults.
    static RenderLook current();
};

}  // namespace eng
