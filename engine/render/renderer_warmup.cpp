/*
 * Spreads the renderer's first-use costs over several calls, one step per call, because drivers
 * may put off work on a program until it is first drawn with a given state. The first step builds
 * the programs and tiny meshes that the later ones draw, the second makes textures, and the rest
 * issue small draws with the state the real passes use. The steps therefore have to run in order,
 * and a shared ending resets the GL state so that other drawing can take place between calls.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/procedural_textures.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer_gl.h"

namespace eng {

// The target the 3D view is drawn into at the current picture quality, made as drawFrame makes it.
GLuint Renderer::Gl::warmTarget(int fw, int fh) {
    const glm::ivec2 view = RenderQuality::current().viewSize(fw, fh);
    // At full size the view needs no target of its own, and 0 names the window's framebuffer. A
    // target that cannot be made gives 0 too, so warming goes on in the window.
    if (view == glm::ivec2(fw, fh)) return 0;
    std::string error;
    return ensureTarget(sceneFbo, sceneColor, sceneDepth, sceneW, sceneH, view.x, view.y, error) ? sceneFbo : 0;
}

// One instance of `g` with the instance attributes as drawInstanced sets them.
void Renderer::Gl::warmDraw(const GpuMesh& g) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Six vec4 slots, 4 to 9, cover the instance: the matrix takes 4 to 7, and a = 4 reaches byte
    // 64, where the colour starts. Each pointer captures the buffer bound at the time of the call,
    // so instanceBuffer has to be bound first.
    for (GLuint a = 0; a < 6; ++a)
        glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(size_t(a) * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, g.indexType, nullptr, 1);
}

// The lit or baked program with and without a surface texture, and with and without the moving
// casters' shadow map, as opaquePass binds them.
void Renderer::Gl::warmLitOrBaked(GlProgram& program, bool isBaked, bool shadows) {
    program.use();
    program.set("uAlbedo", 0);
    program.set("uShadowMap", 1);
    program.set("uMovingShadowMap", 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? stillShadowTexture : 0);
    const GLuint surface = resources.texture(ProceduralTextures::id(ProceduralTexture::Wood), true);
    // Without shadows both values are 0, so the moving map's slot stays empty in both rounds.
    for (const GLuint movingMap : {GLuint(0), shadows ? movingShadowTexture : GLuint(0)})
        for (const GLuint tex : {GLuint(0), surface}) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, movingMap);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
            program.set("uHasTexture", tex ? 1 : 0);
            if (isBaked) {
                glBindVertexArray(warmBaked.vao);
                glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
                // Baked geometry is fed no model matrix, only slots 8 and 9, the ones warmDraw
                // fills when a is 4 and 5.
                for (GLuint a = 0; a < 2; ++a)
                    glVertexAttribPointer(8 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                          reinterpret_cast<void*>(offsetof(Instance, color) + a * 4 * sizeof(float)));
                glDrawElementsInstanced(GL_TRIANGLES, 3, warmBaked.indexType, nullptr, 1);
            } else {
                for (const auto& m : warmMeshes) warmDraw(resources.mesh(m, instanceBuffer));
            }
        }
    glBindVertexArray(0);
}

bool Renderer::Gl::warmUp(int fw, int fh) {
    const bool shadows = RenderQuality::current().shadows;
    // Counted before the work, so a step that fails is not tried again by the next call.
    const int step = warmStep++;
    if (step == 0) {
        std::string error;
        if (!buildScenePrograms(error)) return false;
        // A triangle that covers the viewport with identity matrices, facing the camera.
        for (int i = 0; i < 2; ++i) {
            auto m = std::make_shared<Mesh>();
            // The long edge runs along x + y = 2, through the corner (1, 1), so one triangle
            // covers the whole -1 to 1 square.
            m->positions = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
            m->colors.assign(3, glm::vec4(i == 0 ? 1.0f : 2.0f));
            m->indices = {0, 1, 2};
            m->finish();
            warmMeshes[i] = std::move(m);
        }
        BakedMesh b;
        b.positions = warmMeshes[0]->positions;
        // Normals and texture coordinates were not set above; they are read only after finish()
        // has run on the mesh.
        b.normals = warmMeshes[0]->normals;
        b.uvs = warmMeshes[0]->uvs;
        b.colors = warmMeshes[0]->colors;
        b.light.assign(3, glm::vec3(1.0f));
        b.indices = warmMeshes[0]->indices;
        groupByCell(b, 0.0f);
        uploadBake(warmBaked, b);
        return true;
    }
    if (step == 1) {  // the surface textures, as the view's first frame would make them
        for (ProceduralTexture kind : {ProceduralTexture::Wood, ProceduralTexture::Tiles, ProceduralTexture::Grass,
                                       ProceduralTexture::Brick, ProceduralTexture::Fabric})
            resources.texture(ProceduralTextures::id(kind), true);
        // The flag is false here as in particlePass, and true for the surfaces as in
        // warmLitOrBaked.
        resources.texture(ProceduralTextures::softDot(), false);
        return true;
    }
    // The result is not needed here: the steps below check shadowMapsMade before they use the
    // maps.
    if (shadows) makeShadowMaps();  // as the view's first shadows would make them
    const Instance one{glm::mat4(1.0f), glm::vec4(1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)};
    // Filled again in every drawing step, since frames drawn in between may have put their own
    // instances in this buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof one, &one, GL_STREAM_DRAW);
    const GLuint target = warmTarget(fw, fh);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // One pixel is enough to run a program, and keeps the fill cost next to nothing.
    glViewport(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    switch (step) {
        case 2:  // the shadow maps, and the depth the lit pass meets
            depth.use();
            depth.set("uLightViewProjection", glm::mat4(1.0f));
            // Culling and polygon offset match shadowPass. The maps are not cleared here, as
            // drawShadowCasters clears a map before drawing into it.
            if (shadows && shadowMapsMade) {
                glDisable(GL_CULL_FACE);
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(1.5f, 3.0f);
                for (const GLuint fbo : {stillShadowFbo, movingShadowFbo}) {
                    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
                    for (const auto& m : warmMeshes) warmDraw(resources.mesh(m, instanceBuffer));
                }
                glDisable(GL_POLYGON_OFFSET_FILL);
                glEnable(GL_CULL_FACE);
                glBindFramebuffer(GL_FRAMEBUFFER, target);
            }
            // The depth program is still in use; with colour writes off these draws leave only
            // depth in the target. The mask must come back on, because it would silence later
            // colour draws and clears as well.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            for (const auto& m : warmMeshes) warmDraw(resources.mesh(m, instanceBuffer));
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        case 3:
            // Two fog variants with two baked programs each make four programs, and each is drawn
            // four times: 16 draws in this step.
            for (LitPrograms* p : {&fogged, &nearerThanFog}) {
                warmLitOrBaked(p->baked, true, shadows && shadowMapsMade);
                warmLitOrBaked(p->bakedSunlit, true, shadows && shadowMapsMade);
            }
            break;
        case 4:
            for (LitPrograms* p : {&fogged, &nearerThanFog}) warmLitOrBaked(p->lit, false, shadows && shadowMapsMade);
            break;
        case 5:  // the sky, then see-through meshes over it
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            sky.use();
            // The sky reads no vertex attributes, but a core profile still needs some vertex array
            // bound to draw.
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glEnable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            blendOverOpaque();
            warmLitOrBaked(fogged.lit, false, shadows && shadowMapsMade);
            break;
        case 6: {  // sprites and particles, with and without their texture
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            blendOverOpaque();
            glDepthMask(GL_FALSE);
            const QuadVertex v[3] = {{{-1, -1, 0}, {0, 0}, glm::vec4(1.0f)},
                                     {{3, -1, 0}, {1, 0}, glm::vec4(1.0f)},
                                     {{-1, 3, 0}, {0, 1}, glm::vec4(1.0f)}};
            glBindVertexArray(quadVao);
            glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
            glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
            quad.use();
            quad.set("uViewProjection", glm::mat4(1.0f));
            quad.set("uTexture", 0);
            glActiveTexture(GL_TEXTURE0);
            for (const GLuint tex : {GLuint(0), resources.texture(ProceduralTextures::softDot(), false)}) {
                quad.set("uHasTexture", tex ? 1 : 0);
                glBindTexture(GL_TEXTURE_2D, tex);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            // The window is bound before sceneColor is sampled, so the texture is never read and
            // written at once.
            if (target != 0) {  // the smaller view stretched over the window
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, 2, 2);
                stretchView(sceneColor, 2, 2);
            }
            break;
        }
        default:
            break;
    }
    // Undoes whatever the step changed: steps 5 and 6, for instance, leave blending on and depth
    // writes off.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The counter has already moved on: if kWarmSteps were 7, step 6 would raise it to 7 and
    // return false. A failed program build returns false as well.
    return warmStep < kWarmSteps;
}

}  // namespace eng
