#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"

namespace eng {

bool Camera::isUsable() const {
    return alive() && isActiveAndEnabled() && gameObject().scene().live() && !gameObject().destroyQueued();
}

Camera* Camera::current() {
    Camera* best = nullptr;
    for (Camera* c : all()) {
        if (!c->isUsable()) continue;
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && c->creationSerial() < best->creationSerial()))
            best = c;
    }
    return best;
}

Camera* Camera::main() {
    Camera* tagged = nullptr;
    for (Camera* c : all()) {
        if (!c->isUsable() || !c->gameObject().compareTag("MainCamera")) continue;
        if (!tagged || c->creationSerial() < tagged->creationSerial()) tagged = c;
    }
    return tagged ? tagged : current();
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

glm::mat4 Camera::viewMatrix() const {
    // Scale is ignored: a camera under a scaled parent still sees the world at true size.
    const Transform& t = transform();
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const float depthAhead = -view.z;
    glm::vec4 clip = projectionMatrix() * view;
    // Points behind the camera mirror through it; dividing by |w| keeps x, y on the side the
    // point really is, which is what a screen-edge indicator needs.
    const float w = std::abs(clip.w) > 1e-6f ? std::abs(clip.w) : 1e-6f;
    const float ndcX = clip.x / w, ndcY = clip.y / w;
    return {(ndcX * 0.5f + 0.5f) * float(Screen::width()), (ndcY * 0.5f + 0.5f) * float(Screen::height()), depthAhead};
}

Ray Camera::screenPointToRay(glm::vec2 pixel) const {
    const glm::mat4 inv = glm::inverse(viewProjection());
    const float x = pixel.x / float(Screen::width()) * 2 - 1, y = pixel.y / float(Screen::height()) * 2 - 1;
    glm::vec4 nearP = inv * glm::vec4(x, y, -1, 1), farP = inv * glm::vec4(x, y, 1, 1);
    nearP /= nearP.w;
    farP /= farP.w;
    return {glm::vec3(nearP), glm::normalize(glm::vec3(farP - nearP))};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
    const Ray r = screenPointToRay({screen.x, screen.y});
    // The ray meets the plane `screen.z` ahead of the camera at this distance along it.
    const glm::vec3 fwd = transform().forward();
    const glm::vec3 camPos = transform().position();
    const float along = glm::dot(r.direction, fwd);
    const float t = (screen.z - glm::dot(r.origin - camPos, fwd)) / (along != 0 ? along : 1e-6f);
    return r.pointAt(t);
}

}  // namespace eng
