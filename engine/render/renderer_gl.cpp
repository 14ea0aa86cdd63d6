/*
 * Makes, draws with and frees the renderer's GL objects: shader programs, shadow maps, off-screen
 * targets and the buffers for instanced meshes. init must come first and compiles only the UI's
 * shader; the scene's programs and the shadow maps wait for buildScenePrograms and makeShadowMaps,
 * which answer from flags once their work is done. Off-screen targets are remade only when their
 * size changes. Mesh draws add to a shared triangle count that decides when a flush hands the
 * queued work to the GL.
 */
#include "engine/render/renderer_gl.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/render/shaders.h"

namespace eng {

// The names go back to 0 so that a second release does nothing (GL ignores 0 on delete) and
// uploadBake, which tests the vao, makes new ones.
void Renderer::Gl::releaseBake(BakedDraw& b) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vertexBuffer);
    glDeleteBuffers(1, &b.indexBuffer);
    b.vao = b.vertexBuffer = b.indexBuffer = 0;
}

// Needs the GL context still current. Objects that were never made still have the name 0, which
// the delete calls ignore.
Renderer::Gl::~Gl() {
    releaseBake(warmBaked);
    for (auto& [r, b] : bakes) releaseBake(b);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteBuffers(1, &uiBuffer);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteFramebuffers(1, &movingShadowFbo);
    glDeleteTextures(1, &movingShadowTexture);
    glDeleteFramebuffers(1, &stillShadowFbo);
    glDeleteTextures(1, &stillShadowTexture);
    glDeleteFramebuffers(1, &frameFbo);
    glDeleteTextures(1, &frameColor);
    glDeleteRenderbuffers(1, &frameDepth);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
}

bool Renderer::Gl::init(const std::string& preamble, int shadowMapSize, std::string& error) {
    shaderPreamble = preamble;
    // On false the caller keeps the error as its failure text, and prepare() then refuses every
    // later frame.
    if (!ui.build(preamble, shaders::kUiVertex, shaders::kUiFragment, "UI shader", error)) return false;
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadBuffer);
    // glVertexAttribPointer records whichever buffer is bound here at the time of the call, so the
    // buffer must be bound before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));

    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    // Position, uv and colour are 2 + 2 + 4 floats; padding or a new field would no longer match
    // the attributes set below.
    static_assert(sizeof(UiVertex) == 8 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    shadowSize = std::clamp(shadowMapSize, 256, 4096);
    // Half the still map's side, but not below 256: 2048 gives 1024, while 256 stays 256.
    movingShadowSize = std::max(shadowSize / 2, 256);
    return true;
}

// Called after the first frame and again by drawFrame whenever there is a camera, so success must
// return at once. The flag is set only after the last program has built.
bool Renderer::Gl::buildScenePrograms(std::string& error) {
    if (sceneProgramsBuilt) return true;
    const std::string& preamble = shaderPreamble;
    // The define follows the preamble because GLSL wants a #version line ahead of any other code.
    const std::string near = preamble + "#define NEARER_THAN_FOG\n";
    const std::string common = shaders::kLitFragmentCommon;
    const std::string litSource = common + shaders::kLitFragment, bakedSource = common + shaders::kBakedFragment,
                      sunlitSource = common + shaders::kBakedSunlitFragment;
    // Both sets share the same sources and differ only in the define, which makes six programs in
    // all.
    for (const bool fog : {true, false}) {
        LitPrograms& p = fog ? fogged : nearerThanFog;
        const std::string& pre = fog ? preamble : near;
        if (!p.lit.build(pre, shaders::kLitVertex, litSource.c_str(), "lit shader", error) ||
            !p.baked.build(pre, shaders::kBakedVertex, bakedSource.c_str(), "baked shader", error) ||
            !p.bakedSunlit.build(pre, shaders::kBakedVertex, sunlitSource.c_str(), "baked sunlit shader", error)) {
            log("Renderer: cannot draw: " + error);
            return false;
        }
    }
    if (!depth.build(preamble, shaders::kDepthVertex, shaders::kDepthFragment, "shadow shader", error) ||
        !sky.build(preamble, shaders::kSkyVertex, shaders::kSkyFragment, "sky shader", error) ||
        !quad.build(preamble, shaders::kQuadVertex, shaders::kQuadFragment, "sprite shader", error)) {
        log("Renderer: cannot draw: " + error);
        return false;
    }
    sceneProgramsBuilt = true;
    return true;
}

// Failure is remembered as well as success, so a GL that can't make the maps is asked only once.
// The error stays local and is only logged: missing shadows don't stop the renderer.
bool Renderer::Gl::makeShadowMaps() {
    if (shadowMapsMade || shadowMapsFailed) return shadowMapsMade;
    std::string error;
    if (!makeShadowMap(stillShadowFbo, stillShadowTexture, shadowSize, error) ||
        !makeShadowMap(movingShadowFbo, movingShadowTexture, movingShadowSize, error)) {
        log("Renderer: drawing without shadows: " + error);
        shadowMapsFailed = true;
        return false;
    }
    shadowMapsMade = true;
    return true;
}

namespace {
// The bound texture is read filtered and never wraps: a shadow map, or a view drawn stretched.
void filterLinearClampedToEdge() {
    // GL's default minifying filter reads mipmaps; these textures have only level 0 and would
    // count as incomplete with it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

bool Renderer::Gl::makeShadowMap(GLuint& fbo, GLuint& texture, int size, std::string& error) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    filterLinearClampedToEdge();
    // Sampling returns the result of a depth comparison instead of the depth: with LEQUAL, 1 where
    // the reference is no farther than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are both turned off for this
    // framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "the shadow map framebuffer is incomplete";
    return complete;
}

// fw and fh hold the size last made and are updated only on success. A call that makes or resizes
// the target leaves its framebuffer bound, while one that finds the size unchanged leaves the
// binding alone, so callers bind what they need afterwards.
bool Renderer::Gl::ensureTarget(GLuint& fbo, GLuint& color, GLuint& depthBuffer, int& fw, int& fh, int w, int h,
                                std::string& error) {
    if (fbo && w == fw && h == fh) return true;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &color);
        glGenRenderbuffers(1, &depthBuffer);
    }
    // The colour is a texture, so a smaller view can be drawn stretched over the window.
    glBindTexture(GL_TEXTURE_2D, color);
    // A resize gives the same texture name new storage, so its old contents are lost.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    filterLinearClampedToEdge();
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the frame buffer of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete";
        return false;
    }
    fw = w;
    fh = h;
    return true;
}

// A target apart from sceneFbo, because a capture below full quality uses both: the view is drawn
// small into one and stretched into the other.
bool Renderer::Gl::ensureFrame(int w, int h, std::string& error) {
    return ensureTarget(frameFbo, frameColor, frameDepth, frameW, frameH, w, h, error);
}

// A limit of 0 never flushes. With a limit of 4000, draws of 1500 triangles flush on the third
// (4500), and the count starts again from 0.
void Renderer::Gl::queued(size_t triangles) {
    queuedTriangles += triangles;
    if (handOverTriangles && queuedTriangles >= handOverTriangles) {
        glFlush();
        queuedTriangles = 0;
    }
}

// Items with the same mesh and texture must be adjacent in `sorted`, as only neighbours share a
// call. Without a texturedProgram neither lamps nor textures are set. Returns the number of draw
// calls.
int Renderer::Gl::drawInstanced(const std::vector<const DrawItem*>& sorted, GlProgram* texturedProgram) {
    if (sorted.empty()) return 0;
    instances.clear();
    for (const DrawItem* it : sorted) instances.push_back(it->instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // All groups share one upload, in the order of `sorted`, so a group's first index also finds
    // its instances in the buffer.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    // The groups nearest first, so the depth test spares the shading of what they hide.
    groups.clear();
    // Cuts the list into half-open runs: meshes A A B B B with one texture give [0, 2) and [2, 5).
    for (size_t first = 0; first < sorted.size();) {
        size_t last = first + 1;
        while (last < sorted.size() && sorted[last]->mesh == sorted[first]->mesh &&
               sorted[last]->texture == sorted[first]->texture)
            ++last;
        // The distance is that of the run's first item, so it is the nearest only if the caller
        // sorts each run by distance.
        groups.push_back({first, last, sorted[first]->distance});
        first = last;
    }
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.nearest < b.nearest; });
    int calls = 0;
    unsigned lampsUploaded = ~0u;  // none yet
    for (const Group& group : groups) {
        const size_t first = group.first, last = group.last;
        const GpuMesh& g = *sorted[first]->mesh;
        if (texturedProgram && drawLamps) useLamps(*texturedProgram, sorted, first, last, lampsUploaded);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Attributes 4 to 7 are the model matrix's columns, 8 the colour and 9 the emission. The
        // pointers are set again for each group so that instance 0 of the call reads the group's
        // first entry.
        for (GLuint a = 0; a < 6; ++a)
            glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(first * sizeof(Instance) + a * 4 * sizeof(float)));
        if (texturedProgram) {
            const GLuint tex = resources.texture(sorted[first]->texture, true);
            texturedProgram->set("uHasTexture", tex ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, g.indexType, nullptr, GLsizei(last - first));
        // Counts every instance: 36 indices drawn 5 times add 60 triangles.
        queued(size_t(g.indexCount / 3) * (last - first));
        ++calls;
    }
    // Unbound so that later attribute or index buffer changes don't alter the last mesh's vertex
    // array.
    glBindVertexArray(0);
    return calls;
}

}  // namespace eng
