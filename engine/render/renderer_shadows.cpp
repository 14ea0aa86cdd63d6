#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/renderer_gl.h"

namespace eng {

// The dominant sun's depth map over the part of the view within the look's shadow distance.
// Still casters are drawn only when the box moves or one of them changes; moving ones into their
// own map, and only when one of them moved.
void Renderer::Gl::shadowPass(FrameView& f, Renderer::Stats& stats) {
    f.sun = DirectionalLight::dominant();
    f.shadows = f.shadowsAllowed && f.sun && f.sun->shadows && f.sun->intensity > 0 && f.look.shadowDistance > 0;
    if (f.shadows && !makeShadowMaps()) f.shadows = false;
    if (!f.shadows) {
        updateSunOcclusion(f);  // lets its maps go in time
        return;
    }
    const Camera& cam = *f.camera;
    const float dist = std::min(f.look.shadowDistance, cam.farClip);
    const float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    const float hh = dist * tanHalf, hw = hh * cam.aspect();
    const float reach = std::sqrt(dist * dist * 0.25f + hh * hh + hw * hw);
    const float step = reach * kShadowBoxStep, radius = reach + step;
    const glm::vec3 center = f.cameraPos + f.cameraForward * (dist * 0.5f);
    const glm::vec3 dir = f.sun->direction();
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
    glm::vec3 c = glm::vec3(lightView * glm::vec4(center, 1.0f));
    // The box moves in whole steps (keeping shadow edges still while the camera moves), and its
    // margin of one step keeps the view's reach inside it between steps.
    c = glm::round(c / step) * step;
    f.shadowTexelWorld = 2.0f * radius / float(shadowSize);
    // The lit shaders' 0.0015 of the box's depth range (below).
    f.shadowBias = 0.0015f * (2.0f * radius + kShadowBackoff);
    const float depthCenter = -c.z;
    f.lightViewProjection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                       depthCenter - radius - kShadowBackoff, depthCenter + radius) *
                            lightView;
    const Frustum lightFrustum(f.lightViewProjection);
    // Sums of per-caster hashes: the same set in any order gives the same key.
    uint64_t stillKey = hashBytes(kHashSeed, &f.lightViewProjection, sizeof(glm::mat4));
    uint64_t movingKey = 0;
    order.clear();
    moving.clear();
    otherCasters.clear();
    standIns.clear();
    standIns.reserve(items.size());  // keeps the pointers into it valid
    for (const DrawItem& item : items) {
        if (!item.castShadows || item.transparent ||
            !lightFrustum.intersectsSphere(glm::vec3(item.sphere), item.sphere.w))
            continue;
        if (!item.stillCaster) otherCasters.push_back(item.sphere);
        const DrawItem* caster = &item;
        if (item.shadowMesh) {
            standIns.push_back(item);
            standIns.back().mesh = item.shadowMesh;
            caster = &standIns.back();
        }
        uint64_t h = hashBytes(kHashSeed, &caster->mesh, sizeof caster->mesh);
        h = hashBytes(h, &caster->instance.model, sizeof(glm::mat4));
        if (caster->moving) {
            moving.push_back(caster);
            movingKey += h;
        } else {
            order.push_back(caster);
            stillKey += h;
        }
    }
    stats.shadowCasters = int(order.size() + moving.size());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth.use();
    depth.set("uLightViewProjection", f.lightViewProjection);
    if (!stillShadowValid || stillKey != stillShadowKey) {
        std::sort(order.begin(), order.end(), byBatch);
        drawShadowCasters(stillShadowFbo, shadowSize, order, stats);
        stillShadowKey = stillKey;
        stillShadowValid = true;
    }
    f.shadowTexture = stillShadowTexture;
    f.movingShadowTexture = 0;
    if (!moving.empty()) {
        movingKey += hashBytes(kHashSeed, &f.lightViewProjection, sizeof(glm::mat4));
        if (movingKey != movingShadowKey) {
            std::sort(moving.begin(), moving.end(), byBatch);
            drawShadowCasters(movingShadowFbo, movingShadowSize, moving, stats);
            movingShadowKey = movingKey;
        }
        f.movingShadowTexture = movingShadowTexture;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, f.target);
    glViewport(0, 0, f.width, f.height);
    updateSunOcclusion(f);
}

// Clears `fbo`'s depth and draws `casters` into it (the depth program in use).
void Renderer::Gl::drawShadowCasters(GLuint fbo, int size, const std::vector<const DrawItem*>& casters,
                                     Renderer::Stats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    stats.shadowCastersDrawn += int(casters.size());
    stats.drawCalls += drawInstanced(casters, nullptr);
}

void Renderer::Gl::bindShadowMaps(const FrameView& f) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, f.shadowTexture);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, f.movingShadowTexture);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace eng
