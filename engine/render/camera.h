#pragma once
// A camera as a component. Of all cameras whose object is active (and which are enabled), the
// one with the highest depth draws the frame, so switching views is activating one camera
// object and deactivating another. Projection works headless: it uses eng::Screen's size.
#include <glm/glm.hpp>

#include "engine/render/instance_list.h"
#include "engine/render/ray.h"
#include "engine/scene/component.h"

namespace eng {

class Camera : public Component, public InstanceList<Camera> {
    ENG_COMPONENT(Camera)
public:
    enum class ClearMode { Sky, SolidColor };

    float fieldOfView = 60.0f;             // vertical, degrees
    float nearClip = 0.1f;                 // metres
    float farClip = 500.0f;                // metres
    float depth = 0.0f;                    // the highest depth among active cameras draws
    ClearMode clearMode = ClearMode::Sky;  // Sky: the scene's sky gradient
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The active camera tagged "MainCamera", else the drawing camera; nullptr when none.
    static Camera* main();
    // The camera that draws the frame: active, enabled, highest depth (first made wins a tie).
    static Camera* current();
    // Active and enabled in a live scene.
    bool isUsable() const;

    float aspect() const;  // Screen width / height
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // x, y in pixels from the screen's bottom-left corner; z the distance in front of the camera
    // along its forward axis in world units (negative behind it).
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    // The ray from the near plane through a pixel (bottom-left origin) into the scene.
    Ray screenPointToRay(glm::vec2 pixel) const;
    // The world point at `screen.z` metres in front of the camera under pixel (x, y).
    glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
};

}  // namespace eng
