/*
 * Gathers the usable sprites and particle systems into one array of world-space quads, notes a
 * batch for each, then uploads the array once and draws batch by batch. Blending without depth
 * writes needs a far-to-near order, which is built at two levels: particles are sorted inside
 * their system, then whole batches by distance. Batches hold offsets into the array, so they can
 * be reordered without moving a vertex.
 */
#include <algorithm>

#include "engine/render/particle_system.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/renderer_gl.h"
#include "engine/render/sprite_renderer.h"

namespace eng {

// Sprites and particles as camera-facing blended quads, far to near by batch.
void Renderer::Gl::particlePass(const FrameView& f, Renderer::Stats& stats) {
    quadVertices.clear();
    quadBatches.clear();
    auto pushQuad = [&](glm::vec3 center, glm::vec3 right, glm::vec3 up, glm::vec2 uv0, glm::vec2 uv1,
                        glm::vec4 color) {
        const QuadVertex a{center - right - up, {uv0.x, uv1.y}, color}, b{center + right - up, {uv1.x, uv1.y}, color},
            c{center + right + up, {uv1.x, uv0.y}, color}, d{center - right + up, {uv0.x, uv0.y}, color};
        quadVertices.insert(quadVertices.end(), {a, b, c, a, c, d});
    };
    for (SpriteRenderer* s : SpriteRenderer::all()) {
        if (!usable(*s)) continue;
        const glm::mat4 m = s->transform().localToWorld();
        const glm::vec3 center(m[3]);
        // The matrix columns carry the object's scale: size 2 under scale 3 gives a half-axis of
        // length 3. The sum of both half-lengths is never less than the distance to a corner, so
        // the culling sphere below holds the quad even when the axes are skewed.
        const glm::vec3 right = glm::vec3(m[0]) * (s->size.x * 0.5f), up = glm::vec3(m[1]) * (s->size.y * 0.5f);
        if (!f.frustum.intersectsSphere(center, glm::length(right) + glm::length(up))) continue;
        // Image rows run top to bottom: v = 0 is the top edge.
        glm::vec2 uv0(0, 0), uv1(1, 1);
        if (s->flipX) std::swap(uv0.x, uv1.x);
        if (s->flipY) std::swap(uv0.y, uv1.y);
        const size_t first = quadVertices.size();
        pushQuad(center, right, up, uv0, uv1, s->color);
        quadBatches.push_back({s->sprite, glm::length(center - f.cameraPos), first, 6});
    }
    const glm::mat4& view = f.view;
    // The rows of the view's rotation are the camera's axes in world space; glm indexes the column
    // first.
    const glm::vec3 camRight(view[0][0], view[1][0], view[2][0]), camUp(view[0][1], view[1][1], view[2][1]);
    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (!usable(*ps) || ps->particles().empty()) continue;
        std::vector<const ParticleSystem::Particle*> sorted;
        glm::vec3 mean(0.0f);
        for (const auto& p : ps->particles()) {
            sorted.push_back(&p);
            mean += p.position;
        }
        mean /= float(sorted.size());
        std::sort(sorted.begin(), sorted.end(), [&](auto* a, auto* b) {
            return glm::dot(a->position - f.cameraPos, f.cameraForward) >
                   glm::dot(b->position - f.cameraPos, f.cameraForward);
        });
        const size_t first = quadVertices.size();
        for (const auto* p : sorted) {
            const float half = ps->sizeOf(*p) * 0.5f;
            pushQuad(p->position, camRight * half, camUp * half, {0, 0}, {1, 1}, ps->colorOf(*p));
        }
        const TextureId tex = ps->texture ? ps->texture : ProceduralTextures::softDot();
        // One distance stands for the whole system: particles 2 and 10 straight ahead average 6,
        // so a sprite at 5 is drawn after both.
        quadBatches.push_back({tex, glm::length(mean - f.cameraPos), first, quadVertices.size() - first});
    }
    if (quadBatches.empty()) return;
    std::sort(quadBatches.begin(), quadBatches.end(),
              [](const QuadBatch& a, const QuadBatch& b) { return a.distance > b.distance; });
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadVertices.size() * sizeof(QuadVertex)), quadVertices.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    blendOverOpaque();
    // With depth writes on, the transparent parts of a near quad could hide a farther one drawn
    // later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    quad.use();
    quad.set("uViewProjection", f.viewProjection);
    quad.set("uTexture", 0);
    quad.set("uCameraPos", f.cameraPos);
    quad.set("uFog", f.look.fog ? 1 : 0);
    quad.set("uFogColor", f.look.fogColor);
    quad.set("uFogRange", glm::vec2(f.look.fogStart, f.look.fogEnd));
    for (const QuadBatch& b : quadBatches) {
        const GLuint tex = resources.texture(b.texture, false);
        quad.set("uHasTexture", tex ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        ++stats.drawCalls;
    }
    // glClear obeys the depth mask, so a later depth clear would do nothing if this stayed off.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace eng
