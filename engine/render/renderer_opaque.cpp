#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/point_light.h"
#include "engine/render/renderer_gl.h"

namespace eng {

// How a baked cell gets its sun: from its vertices, the cell being wholly in the still casters'
// shadow or wholly out of it (and no other caster's shadow reaching it) or the view having no
// shadows, or else by the per-pixel lookup.
Renderer::Gl::BakedRun::Sun Renderer::Gl::sunOf(const BakedDraw& b, const BakedMesh::Cell& c,
                                                const FrameView& f) const {
    if (!f.shadows) return BakedRun::Sunlit;
    if (b.sunKey == 0 || b.sunKey != sunKey) return BakedRun::LookedUp;
    switch (c.sun) {
        case SunClass::Shadowed:
            return BakedRun::InShadow;
        case SunClass::Lit:
            return otherShadowReaches(c, f.sun->direction()) ? BakedRun::LookedUp : BakedRun::Sunlit;
        case SunClass::Edge:
            break;
    }
    return BakedRun::LookedUp;
}

void Renderer::Gl::addBakedRun(const std::vector<const DrawItem*>& sorted, size_t item, const BakedMesh::Cell& c,
                               const FrameView& f) {
    const float distance = glm::length(glm::vec3(c.sphere) - f.cameraPos);
    const float nearest = std::max(0.0f, distance - c.sphere.w);
    const BakedRun::Sun sun = sunOf(*sorted[item]->baked, c, f);
    const bool fog = fogWithin(f, distance + c.sphere.w);
    BakedRun* last = bakedRuns.empty() ? nullptr : &bakedRuns.back();
    if (last && last->item == item && last->sun == sun && last->fog == fog &&
        last->firstIndex + last->indexCount == c.firstIndex) {
        last->indexCount += c.indexCount;
        last->nearest = std::min(last->nearest, nearest);
    } else {
        bakedRuns.push_back({item, c.firstIndex, c.indexCount, nearest, sun, fog});
    }
}

// The cells of the baked items of `sorted` that are in view, nearest first: those that take their
// sun from their vertices first, then those that look it up per pixel. Neighbouring cells of one
// item go in one call. Cells the coarse depth finds hidden are left out.
void Renderer::Gl::drawBaked(const std::vector<const DrawItem*>& sorted, const FrameView& f, Renderer::Stats& stats) {
    if (sorted.empty()) return;
    instances.clear();
    for (const DrawItem* it : sorted) instances.push_back(it->instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    bakedRuns.clear();
    for (size_t i = 0; i < sorted.size(); ++i)
        for (const BakedMesh::Cell& c : sorted[i]->baked->cells) {
            if (!f.frustum.intersectsSphere(glm::vec3(c.sphere), c.sphere.w)) continue;
            if (hiddenBox(c.lo, c.hi)) {
                ++stats.bakedCellsHidden;
                continue;
            }
            addBakedRun(sorted, i, c, f);
        }
    std::stable_sort(bakedRuns.begin(), bakedRuns.end(), [](const BakedRun& a, const BakedRun& b) {
        const bool lookA = a.sun == BakedRun::LookedUp, lookB = b.sun == BakedRun::LookedUp;
        if (lookA != lookB) return lookB;
        if (a.fog != b.fog) return b.fog;
        return a.nearest < b.nearest;
    });
    glActiveTexture(GL_TEXTURE0);
    const glm::vec3 sunColor = f.sun ? f.sun->color * f.sun->intensity : glm::vec3(0.0f);
    GlProgram* program = nullptr;
    size_t bound = sorted.size();  // none yet
    int sunOn = -1;
    for (const BakedRun& run : bakedRuns) {
        LitPrograms& programs = programsFor(run.fog);
        GlProgram* wanted = run.sun == BakedRun::LookedUp ? &programs.baked : &programs.bakedSunlit;
        if (wanted != program) {
            program = wanted;
            program->use();
            setSunShadowAndFog(*program, f);
            bound = sorted.size();
            sunOn = 1;
        }
        if (run.sun != BakedRun::LookedUp && int(run.sun == BakedRun::Sunlit) != sunOn) {
            sunOn = run.sun == BakedRun::Sunlit;
            program->set("uSunColor", sunOn ? sunColor : glm::vec3(0.0f));
        }
        if (run.item != bound) {
            bound = run.item;
            glBindVertexArray(sorted[bound]->baked->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            for (GLuint a = 0; a < 2; ++a)
                glVertexAttribPointer(8 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(bound * sizeof(Instance) + offsetof(Instance, color) +
                                                              a * 4 * sizeof(float)));
            const GLuint tex = resources.texture(sorted[bound]->texture, true);
            program->set("uHasTexture", tex ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        const BakedDraw& b = *sorted[run.item]->baked;
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(run.indexCount), b.indexType,
                                reinterpret_cast<void*>(size_t(run.firstIndex) * b.indexSize), 1);
        queued(run.indexCount / 3);
        stats.bakedTriangles += int(run.indexCount / 3);
        if (run.sun == BakedRun::LookedUp) stats.bakedShadowLookupTriangles += int(run.indexCount / 3);
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    stats.meshesBaked += int(sorted.size());
}

// The big surfaces of the baked items in view, for telling what they hide.
void Renderer::Gl::drawCoarseDepth(const std::vector<const DrawItem*>& bakedInView, const FrameView& f) {
    coarseDepthReady = false;
    if (!hideHidden || bakedInView.empty() || f.width <= 0 || f.height <= 0) return;
    const int height = std::max(1, int(std::lround(float(kCoarseDepthWidth) * float(f.height) / float(f.width))));
    coarseDepth.begin(f.viewProjection, f.camera->nearClip, kCoarseDepthWidth, height);
    for (const DrawItem* it : bakedInView) {
        for (const BakedSurface& s : it->baked->surfaces) coarseDepth.addSurface(s.corners, s.count);
    }
    coarseDepth.finish();
    coarseDepthReady = true;
}

// Clear, the lit opaque meshes, the sky where they left gaps, then see-through meshes far to near.
// What the baked and the per-pixel lit shaders both take: the view, the sun with its shadow map, fog.
void Renderer::Gl::setSunShadowAndFog(GlProgram& program, const FrameView& f) {
    program.set("uViewProjection", f.viewProjection);
    program.set("uLightViewProjection", f.lightViewProjection);
    program.set("uShadowNormalOffset", f.shadowTexelWorld * 1.5f);
    program.set("uAlbedo", 0);
    program.set("uShadowMap", 1);
    program.set("uShadows", f.shadows ? 1 : 0);
    program.set("uShadowTexel", 1.0f / float(shadowSize));
    program.set("uMovingShadowMap", 2);
    program.set("uMovingShadows", f.shadows && f.movingShadowTexture ? 1 : 0);
    program.set("uSunDirection", f.sun ? f.sun->direction() : glm::vec3(0, -1, 0));
    program.set("uSunColor", f.sun ? f.sun->color * f.sun->intensity : glm::vec3(0.0f));
    program.set("uCameraPos", f.cameraPos);
    program.set("uFog", f.look.fog ? 1 : 0);
    program.set("uFogColor", f.look.fogColor);
    program.set("uFogRange", glm::vec2(f.look.fogStart, f.look.fogEnd));
}

void Renderer::Gl::opaquePass(const FrameView& f, Renderer::Stats& stats) {
    const Camera& cam = *f.camera;
    const bool skyClear = cam.clearMode == Camera::ClearMode::Sky;
    const glm::vec3 clear = skyClear ? f.look.skyHorizon : glm::vec3(cam.clearColor);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The lamps nearest the camera that reach into the view.
    struct Lamp {
        glm::vec4 posRange;
        glm::vec3 color;
        float key;
    };
    std::vector<Lamp> lamps;
    for (PointLight* p : PointLight::all()) {
        if (!usable(*p) || p->range <= 0 || p->intensity <= 0) continue;
        const glm::vec3 pos = p->transform().position();
        if (!f.frustum.intersectsSphere(pos, p->range)) continue;
        lamps.push_back({glm::vec4(pos, p->range), p->color * p->intensity, glm::length(pos - f.cameraPos) - p->range});
    }
    std::sort(lamps.begin(), lamps.end(), [](const Lamp& a, const Lamp& b) { return a.key < b.key; });
    if (lamps.size() > size_t(kMaxPointLights)) lamps.resize(kMaxPointLights);
    FrameLamps frameLamps;
    frameLamps.count = int(lamps.size());
    for (size_t i = 0; i < lamps.size(); ++i) {
        frameLamps.posRange[i] = lamps[i].posRange;
        frameLamps.color[i] = lamps[i].color;
    }

    order.clear();
    blended.clear();
    bakedOrder.clear();
    for (const DrawItem& it : items) {
        if (!f.frustum.intersectsSphere(glm::vec3(it.sphere), it.sphere.w)) {
            ++stats.meshesCulled;
            continue;
        }
        (it.transparent ? blended : it.baked ? bakedOrder : order).push_back(&it);
    }
    drawCoarseDepth(bakedOrder, f);
    if (coarseDepthReady) {
        const auto hidden = [&](const DrawItem* it) {
            const glm::vec3 centre(it->sphere), reach(it->sphere.w);
            return hiddenBox(centre - reach, centre + reach);
        };
        const size_t before = order.size();
        order.erase(std::remove_if(order.begin(), order.end(), hidden), order.end());
        stats.meshesHidden = int(before - order.size());
    }
    stats.meshesDrawn = int(order.size() + blended.size() + bakedOrder.size());
    std::sort(order.begin(), order.end(), byBatch);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    bindShadowMaps(f);
    // The depth of what is lit per pixel first, without colour: the lit shader then shades each of
    // its pixels once instead of once for every surface drawn over it (both programs keep
    // gl_Position invariant, so the lit pass meets the depth it left exactly). What covers only
    // a few pixels is left out: its triangles would cost twice for next to no shading spared.
    prepass.clear();
    const float pixelsPerRadian = float(f.height) * 0.5f / std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    for (const DrawItem* it : order)
        if (it->sphere.w * pixelsPerRadian >= kPrepassMinPixels * std::max(it->distance, 0.001f)) prepass.push_back(it);
    if (!prepass.empty()) {
        depth.use();
        depth.set("uLightViewProjection", f.viewProjection);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        stats.drawCalls += drawInstanced(prepass, nullptr);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    // The baked house first, near to far: what it hides then costs the per-pixel lit shader nothing.
    if (!bakedOrder.empty()) {
        std::sort(bakedOrder.begin(), bakedOrder.end(),
                  [](const DrawItem* a, const DrawItem* b) { return a->distance < b->distance; });
        drawBaked(bakedOrder, f, stats);
    }
    // Those wholly nearer than the fog first (the nearer ones), then the others.
    const auto fogReaches = [&](const DrawItem* it) { return fogWithin(f, it->distance + it->sphere.w); };
    const auto firstFogged =
        std::stable_partition(order.begin(), order.end(), [&](const DrawItem* it) { return !fogReaches(it); });
    litFogged.assign(firstFogged, order.end());
    order.erase(firstFogged, order.end());
    drawLamps = &frameLamps;
    const auto useLit = [&](bool fog) -> GlProgram& {
        GlProgram& lit = programsFor(fog).lit;
        lit.use();
        setSunShadowAndFog(lit, f);
        lit.set("uAmbientSky", f.look.ambientSky);
        lit.set("uAmbientGround", f.look.ambientGround);
        return lit;
    };
    bindShadowMaps(f);
    if (!order.empty()) stats.drawCalls += drawInstanced(order, &useLit(false));
    if (!litFogged.empty()) stats.drawCalls += drawInstanced(litFogged, &useLit(true));

    if (skyClear) {
        const float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        sky.use();
        sky.set("uViewRight", cam.transform().right() * (tanHalf * cam.aspect()));
        sky.set("uViewUp", cam.transform().up() * tanHalf);
        sky.set("uViewForward", f.cameraForward);
        sky.set("uSkyTop", f.look.skyTop);
        sky.set("uSkyHorizon", f.look.skyHorizon);
        sky.set("uSkyGround", f.look.skyGround);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        ++stats.drawCalls;
    }

    if (!blended.empty()) {
        std::sort(blended.begin(), blended.end(),
                  [](const DrawItem* a, const DrawItem* b) { return a->distance > b->distance; });
        GlProgram& lit = useLit(true);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        blendOverOpaque();
        glDepthMask(GL_FALSE);
        std::vector<const DrawItem*> one(1);
        for (const DrawItem* it : blended) {
            one[0] = it;
            stats.drawCalls += drawInstanced(one, &lit);
        }
        glDepthMask(GL_TRUE);
    }
    drawLamps = nullptr;
    glActiveTexture(GL_TEXTURE0);
}

// Sets the lit program's lamps to those of the frame that reach an instance of sorted[first, last)
// (in the frame's order, so each pixel sums them as before), unless that set is already uploaded.
void Renderer::Gl::useLamps(GlProgram& program, const std::vector<const DrawItem*>& sorted, size_t first, size_t last,
                            unsigned& uploaded) {
    const FrameLamps& all = *drawLamps;
    unsigned mask = lampsPerDraw ? 0u : (1u << all.count) - 1u;
    for (int l = 0; l < all.count && lampsPerDraw; ++l) {
        const glm::vec3 pos(all.posRange[l]);
        const float range = all.posRange[l].w;
        for (size_t i = first; i < last && !(mask & (1u << l)); ++i) {
            const glm::vec4& s = sorted[i]->sphere;
            // A little slack: a lamp is left out only when it plainly cannot reach.
            const float reach = (range + s.w) * 1.01f + 0.01f;
            const glm::vec3 d = glm::vec3(s) - pos;
            if (glm::dot(d, d) < reach * reach) mask |= 1u << l;
        }
    }
    if (mask == uploaded) return;
    uploaded = mask;
    glm::vec4 posRange[kMaxPointLights] = {};
    glm::vec3 color[kMaxPointLights] = {};
    int n = 0;
    for (int l = 0; l < all.count; ++l)
        if (mask & (1u << l)) {
            posRange[n] = all.posRange[l];
            color[n] = all.color[l];
            ++n;
        }
    program.set("uPointCount", n);
    glUniform4fv(program.location("uPointPosRange"), kMaxPointLights, &posRange[0][0]);
    glUniform3fv(program.location("uPointColor"), kMaxPointLights, &color[0][0]);
}

}  // namespace eng
