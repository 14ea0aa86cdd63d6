#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/directional_light.h"
#include "engine/render/frustum.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/light_bake.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/point_light.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/screenshot_command.h"
#include "engine/render/shaders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_frame.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"

namespace eng {
namespace {

std::function<const UiDrawList&()>& uiSource() {
    static std::function<const UiDrawList&()> source;
    return source;
}

constexpr int kMaxPointLights = 8;
constexpr float kShadowBackoff = 60.0f;  // metres behind the shadowed area where casters still count
// A mesh whose world matrix has not changed for this many frames counts as still: its shadow is
// kept in the still casters' map instead of being drawn again every frame.
constexpr uint64_t kStillFrames = 30;
// The shadowed box moves in steps of this share of its radius (and is that much larger than the
// view's reach), so a walking camera redraws the still casters' map only now and then.
constexpr float kShadowBoxStep = 0.25f;
// Bakes run on worker threads, this many at a time; a static mesh is lit per pixel until its
// bake is in, so no frame waits for one.
constexpr int kBakesInFlight = 3;
// A baked mesh not drawn for this many frames gives its buffers back.
constexpr uint64_t kBakeKeepFrames = 600;
// Lit draws whose bounds span fewer pixels (in radius) than this lay no depth first.
constexpr float kPrepassMinPixels = 24.0f;
// Triangles a software rasteriser is handed at a time (RendererOptions::handOverTriangles).
constexpr int kSoftwareHandOverTriangles = 4000;

// Mesa's CPU rasterisers name themselves in the renderer string.
bool isSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string n = name;
    for (const char* s : {"llvmpipe", "softpipe", "swrast"})
        if (n.find(s) != std::string::npos) return true;
    return false;
}

// FNV-1a, for telling whether a set of shadow casters is the one already in a map.
uint64_t hashBytes(uint64_t h, const void* data, size_t n) {
    const auto* b = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}
constexpr uint64_t kHashSeed = 1469598103934665603ull;

// Per-instance data of the lit and depth shaders (attributes 4..9).
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;  // rgb emission, w texture scale
};
static_assert(sizeof(Instance) == 24 * sizeof(float));

// A static mesh's lit copy (light_bake.h) in GL buffers: world-space vertices with their light.
struct BakedDraw {
    uint64_t lightKey = 0;           // the mesh, its place and the light it was baked for
    std::weak_ptr<const Mesh> mesh;  // the mesh baked (its address alone could be a new one's)
    std::shared_ptr<const Mesh> pendingMesh;
    bool ready = false;
    uint64_t seenKey = 0, seenSince = 0;  // the light lately in force, and the frame it came
    uint64_t usedFrame = 0;
    std::future<BakedMesh> pending;  // a bake under way on a worker, for the light `pendingKey`
    uint64_t pendingKey = 0;
    std::optional<BakedMesh> done;  // a finished bake not taken up yet

    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    size_t indexSize = 4;
    std::vector<BakedMesh::Cell> cells;
};

struct DrawItem {
    const GpuMesh* mesh;        // shared by every mesh of equal contents
    const GpuMesh* shadowMesh;  // drawn in the shadow pass in place of `mesh`, when set
    const BakedDraw* baked;     // drawn with its baked light instead, when set
    TextureId texture;
    Instance instance;
    glm::vec4 sphere;  // world centre, radius
    bool castShadows;
    bool transparent;
    bool moving;     // moved within the last kStillFrames frames
    float distance;  // from the camera, for ordering blended items
};

// Straight-alpha colour over what is already drawn, while the frame's alpha stays opaque: a
// translucent draw must not punch a hole in the picture, or a screenshot (and a window the
// system composes by its alpha) shows whatever lies behind it, and dark red blood comes out pink.
void blendOverOpaque() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

// A run of blended world quads sharing a texture (sprites, particles).
struct QuadBatch {
    TextureId texture;
    float distance;
    size_t first, count;  // vertices in the frame's quad vertex list
};

struct QuadVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

template <class T>
bool usable(const T& c) {
    return c.alive() && c.isActiveAndEnabled() && c.gameObject().scene().live() && !c.gameObject().destroyQueued();
}

bool isUsableMesh(const MeshRenderer& r) { return usable(r) && r.mesh && !r.mesh->indices.empty(); }

// What every pass of one frame reads: the drawing camera's matrices, the scene's look and what
// earlier passes left for later ones.
struct FrameView {
    GLuint target = 0;          // the framebuffer drawn into: 0 is the window's back buffer
    int width = 0, height = 0;  // drawable pixels
    uint64_t frame = 0;         // counts drawn frames, for telling still meshes from moving ones
    Camera* camera = nullptr;
    RenderLook look;
    glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    glm::vec3 cameraPos{0.0f}, cameraForward{0.0f, 0.0f, -1.0f};
    Frustum frustum{glm::mat4(1.0f)};
    bool shadowsAllowed = true;  // RenderQuality::shadows
    // Left by the shadow pass for the lit shader.
    DirectionalLight* sun = nullptr;
    bool shadows = false;
    glm::mat4 lightViewProjection{1.0f};
    float shadowTexelWorld = 0.0f;
    GLuint shadowTexture = 0;        // the still casters' map
    GLuint movingShadowTexture = 0;  // the moving casters' map, 0 while none moves
};

// Grouped by mesh and texture for instancing; near to far inside a group so that the depth
// test rejects hidden fragments before they are shaded (it matters on software GL).
bool byBatch(const DrawItem* a, const DrawItem* b) {
    if (a->mesh != b->mesh) return a->mesh < b->mesh;
    if (a->texture != b->texture) return a->texture < b->texture;
    return a->distance < b->distance;
}

}  // namespace

struct Renderer::Gl {
    GlProgram lit, baked, depth, sky, quad, ui;
    std::unordered_map<const MeshRenderer*, BakedDraw> bakes;
    std::vector<BakeLamp> allLamps;  // every usable lamp, for baking
    std::vector<const DrawItem*> bakedOrder, prepass;
    GpuResources resources;
    GLuint instanceBuffer = 0, emptyVao = 0;
    GLuint quadVao = 0, quadBuffer = 0, uiVao = 0, uiBuffer = 0;
    // Two shadow maps over the same box, sampled together: the still casters' depth, drawn again
    // only when the box or a still caster changes, and the moving casters' alone, at half the
    // size (a walking figure's shadow needs less detail than the house's), drawn when one moved.
    GLuint stillShadowFbo = 0, stillShadowTexture = 0;
    GLuint movingShadowFbo = 0, movingShadowTexture = 0;
    int shadowSize = 0, movingShadowSize = 0;
    bool stillShadowValid = false;
    uint64_t stillShadowKey = 0, movingShadowKey = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameW = 0, frameH = 0;
    // The 3D view drawn below the window's size (RenderQuality::renderScale), then stretched.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    // Reused every frame to avoid allocation churn.
    std::vector<DrawItem> items;
    std::vector<DrawItem> standIns;  // copies of the items whose shadow is a stand-in, drawing it
    std::vector<const DrawItem*> order;
    std::vector<Instance> instances;
    std::vector<QuadVertex> quadVertices;
    std::vector<QuadBatch> quadBatches;
    std::vector<float> uiVertices;
    std::vector<const DrawItem*> blended, moving;
    struct Group {
        size_t first, last;  // in the sorted list
        float nearest;
    };
    std::vector<Group> groups;
    // The lamps the lit shader may use this frame (nearest first). Each instanced draw gets only
    // those that reach one of its instances: the others would add exactly nothing to its pixels,
    // and every lamp is a loop turn per pixel on a software rasteriser.
    struct FrameLamps {
        int count = 0;
        glm::vec4 posRange[kMaxPointLights] = {};
        glm::vec3 color[kMaxPointLights] = {};
    };
    const FrameLamps* drawLamps = nullptr;  // set while the lit program draws
    bool lampsPerDraw = true;
    void useLamps(GlProgram& program, const std::vector<const DrawItem*>& sorted, size_t first, size_t last,
                  unsigned& uploaded);

    // The frame's passes, in the order render() runs them.
    void gather(const FrameView& f);
    void shadowPass(FrameView& f, Renderer::Stats& stats);
    void opaquePass(const FrameView& f, Renderer::Stats& stats);
    void setSunShadowAndFog(GlProgram& program, const FrameView& f);
    void particlePass(const FrameView& f, Renderer::Stats& stats);
    void uiPass(int width, int height, Renderer::Stats& stats);
    void present();
    void bindShadowMaps(const FrameView& f);
    void drawShadowCasters(GLuint fbo, int size, const std::vector<const DrawItem*>& casters, Renderer::Stats& stats);
    const BakedDraw* bakedFor(const MeshRenderer& r, const glm::mat4& world, const glm::vec4& sphere,
                              const FrameView& f);
    int bakesInFlight = 0;
    void uploadBake(BakedDraw& b, const BakedMesh& m);
    void drawBaked(const std::vector<const DrawItem*>& sorted, const FrameView& f, Renderer::Stats& stats);
    struct BakedRun {
        size_t item;
        uint32_t firstIndex, indexCount;
        float nearest;
    };
    std::vector<BakedRun> bakedRuns;
    static void releaseBake(BakedDraw& b) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vertexBuffer);
        glDeleteBuffers(1, &b.indexBuffer);
        b.vao = b.vertexBuffer = b.indexBuffer = 0;
    }

    // A software rasteriser compiles a program again for each set of state it is drawn with (the
    // target, blending, depth writes, the textures bound), at the first draw with that set: the
    // first frame of a view would wait for all of them at once. While no view is drawn (the menus)
    // warmUp draws one group of the view's sets a frame, each a triangle over one pixel of the
    // frame's target, which the frame then clears; it also makes the surface textures and their
    // GL copies. False once every group is drawn (or the programs would not build).
    static constexpr int kWarmSteps = 7;
    int warmStep = 0;
    RenderQuality warmedFor;                    // the picture quality the steps drew for (its target, its shadows)
    std::shared_ptr<const Mesh> warmMeshes[2];  // one with byte, one with float vertex colours
    BakedDraw warmBaked;
    bool warmUp(int width, int height);
    GLuint warmTarget(int width, int height);
    void warmDraw(const GpuMesh& g);
    void warmLitOrBaked(GlProgram& program, bool isBaked, bool shadows);

    ~Gl() {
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
        glDeleteRenderbuffers(1, &frameColor);
        glDeleteRenderbuffers(1, &frameDepth);
        glDeleteFramebuffers(1, &sceneFbo);
        glDeleteRenderbuffers(1, &sceneColor);
        glDeleteRenderbuffers(1, &sceneDepth);
    }

    // What the first frame needs: the UI program and the buffers. The 3D view's programs come
    // after the first frame (or with the first frame that shows a view), the shadow maps with the
    // first shadows drawn (a loading screen needs neither).
    bool init(const std::string& preamble, int shadowMapSize, std::string& error) {
        shaderPreamble = preamble;
        if (!ui.build(preamble, shaders::kUiVertex, shaders::kUiFragment, "UI shader", error)) return false;
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &emptyVao);

        glGenVertexArrays(1, &quadVao);
        glBindVertexArray(quadVao);
        glGenBuffers(1, &quadBuffer);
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
        static_assert(sizeof(UiVertex) == 8 * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);

        shadowSize = std::clamp(shadowMapSize, 256, 4096);
        movingShadowSize = std::max(shadowSize / 2, 256);
        return true;
    }

    std::string shaderPreamble;
    bool sceneProgramsBuilt = false, shadowMapsMade = false;
    // On failure `error` says why (and the log); nothing 3D is drawn then.
    bool buildScenePrograms(std::string& error) {
        if (sceneProgramsBuilt) return true;
        const std::string& preamble = shaderPreamble;
        const std::string common = shaders::kLitFragmentCommon;
        if (!lit.build(preamble, shaders::kLitVertex, (common + shaders::kLitFragment).c_str(), "lit shader", error) ||
            !baked.build(preamble, shaders::kBakedVertex, (common + shaders::kBakedFragment).c_str(), "baked shader",
                         error) ||
            !depth.build(preamble, shaders::kDepthVertex, shaders::kDepthFragment, "shadow shader", error) ||
            !sky.build(preamble, shaders::kSkyVertex, shaders::kSkyFragment, "sky shader", error) ||
            !quad.build(preamble, shaders::kQuadVertex, shaders::kQuadFragment, "sprite shader", error)) {
            log("Renderer: cannot draw: " + error);
            return false;
        }
        sceneProgramsBuilt = true;
        return true;
    }
    // Made the first time shadows are drawn: a preset without them never holds their memory.
    // A driver that cannot make them leaves the view without shadows, said once in the log.
    bool makeShadowMaps() {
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
    bool shadowMapsFailed = false;

    // A depth-only framebuffer of size² whose texture is sampled with comparison. 16 bits are
    // plenty over the shadowed box and halve what the rasteriser reads and writes.
    static bool makeShadowMap(GLuint& fbo, GLuint& texture, int size, std::string& error) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) error = "the shadow map framebuffer is incomplete";
        return complete;
    }

    // A colour and depth framebuffer of w×h, remade when the size changes.
    static bool ensureTarget(GLuint& fbo, GLuint& color, GLuint& depthBuffer, int& fw, int& fh, int w, int h,
                             std::string& error) {
        if (fbo && w == fw && h == fh) return true;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &color);
            glGenRenderbuffers(1, &depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the frame buffer of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete";
            return false;
        }
        fw = w;
        fh = h;
        return true;
    }

    // The off-screen frame for captures, remade when the drawable size changes.
    bool ensureFrame(int w, int h, std::string& error) {
        return ensureTarget(frameFbo, frameColor, frameDepth, frameW, frameH, w, h, error);
    }

    // Uploads the instances of `sorted` (grouped by mesh and texture) and draws each group with
    // one instanced call. `program` is already in use; textured draws bind unit 0.
    size_t handOverTriangles = 0, queuedTriangles = 0;
    // Counts triangles just queued, and hands them over at a flush once there are enough.
    void queued(size_t triangles) {
        queuedTriangles += triangles;
        if (handOverTriangles && queuedTriangles >= handOverTriangles) {
            glFlush();
            queuedTriangles = 0;
        }
    }

    int drawInstanced(const std::vector<const DrawItem*>& sorted, GlProgram* texturedProgram) {
        if (sorted.empty()) return 0;
        instances.clear();
        for (const DrawItem* it : sorted) instances.push_back(it->instance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(),
                     GL_STREAM_DRAW);
        // The groups nearest first, so the depth test spares the shading of what they hide.
        groups.clear();
        for (size_t first = 0; first < sorted.size();) {
            size_t last = first + 1;
            while (last < sorted.size() && sorted[last]->mesh == sorted[first]->mesh &&
                   sorted[last]->texture == sorted[first]->texture)
                ++last;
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
            queued(size_t(g.indexCount / 3) * (last - first));
            ++calls;
        }
        glBindVertexArray(0);
        return calls;
    }
};

Renderer::Renderer(Window& window, RendererOptions options) : window_(window), options_(options) {
    if (Engine* e = Engine::current()) registerScreenshotCommand(e->automation());
}

Renderer::~Renderer() = default;

const char* Renderer::passName(Pass p) {
    static const char* const names[PassCount] = {"gather", "shadow", "opaque", "particles", "ui", "present"};
    return p < PassCount ? names[p] : "?";
}

void Renderer::setUiSource(std::function<const UiDrawList&()> source) { uiSource() = std::move(source); }

bool Renderer::prepare() {
    if (!failure_.empty()) return false;
    if (!gl_) {
        gl_ = std::make_unique<Gl>();
        gl_->lampsPerDraw = options_.lampsPerDraw;
        if (!gl_->init(window_.shaderPreamble(), options_.shadowMapSize, failure_)) {
            log("Renderer: cannot draw: " + failure_);
            return false;
        }
        int handOver = options_.handOverTriangles;
        if (handOver < 0) handOver = isSoftwareRasteriser() ? kSoftwareHandOverTriangles : 0;
        gl_->handOverTriangles = size_t(handOver);
    }
    return true;
}

bool Renderer::capture(CpuImage& out) {
    if (!gl_ || framesDrawn_ == 0 || !failure_.empty()) return false;
    // The window's back buffer is gone once presented, so the frame is drawn again, off screen;
    // nothing has changed since the last one, and it does not count as a frame of its own.
    Gl& g = *gl_;
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    if (!g.ensureFrame(w, h, failure_)) {
        log("Renderer: cannot capture: " + failure_);
        return false;
    }
    const Stats frameStats = stats_;
    drawFrame(g.frameFbo, w, h);
    stats_ = frameStats;
    std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = w;
    out.height = h;
    out.channels = 4;
    out.pixels.resize(raw.size());
    const size_t row = size_t(w) * 4;
    // GL rows run bottom to top; images here run top to bottom.
    for (int y = 0; y < h; ++y) std::memcpy(&out.pixels[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
    return true;
}

void Renderer::render() {
    if (!prepare()) return;
    // From the third frame on, so the first frames after launch stay as quick as they were; the
    // drawing steps again when the picture quality has changed what the view is drawn into.
    if (framesDrawn_ >= 2 && !Camera::current()) {
        Gl& g = *gl_;
        const RenderQuality q = RenderQuality::current();
        if (g.warmStep > 2 && (q.shadows != g.warmedFor.shadows || q.renderScale != g.warmedFor.renderScale))
            g.warmStep = 2;
        g.warmedFor = q;
        if (g.warmStep < Gl::kWarmSteps && !g.warmUp(window_.drawableWidth(), window_.drawableHeight()))
            g.warmStep = Gl::kWarmSteps;
    }
    // Straight into the window's back buffer: no off-screen copy to pay for every frame.
    drawFrame(0, window_.drawableWidth(), window_.drawableHeight());
    ++framesDrawn_;
    if (framesDrawn_ == 1) {
        // Finished, not just queued, so the start-up benchmark reads a true time off this line.
        glFinish();
        log("Renderer: first frame drawn");
    } else if (framesDrawn_ == 2) {
        // Built now, once the first frame is out, so that the first level's load does not wait
        // for them either.
        gl_->buildScenePrograms(failure_);
    }
    if (framesDrawn_ % 300 == 0) gl_->resources.collectGarbage();
}

void Renderer::drawFrame(unsigned target, int fw, int fh) {
    Gl& g = *gl_;
    stats_ = {};
    Camera* cam = Camera::current();
    lastCamera_.reset(cam);
    auto lapStart = std::chrono::steady_clock::now();
    auto lap = [&](Pass p) {
        if (!options_.timePasses) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        stats_.passMs[p] = std::chrono::duration<double, std::milli>(now - lapStart).count();
        lapStart = now;
    };

    if (cam && !g.buildScenePrograms(failure_)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, fw, fh);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (!cam) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Below full quality the 3D view goes to a smaller frame first.
        const RenderQuality quality = RenderQuality::current();
        const float scale = std::clamp(quality.renderScale, 0.5f, 1.0f);
        int sw = fw, sh = fh;
        GLuint sceneTarget = target;
        if (scale < 0.999f) {
            sw = std::max(1, int(std::lround(fw * scale)));
            sh = std::max(1, int(std::lround(fh * scale)));
            std::string error;
            if (g.ensureTarget(g.sceneFbo, g.sceneColor, g.sceneDepth, g.sceneW, g.sceneH, sw, sh, error)) {
                sceneTarget = g.sceneFbo;
            } else {
                sw = fw;
                sh = fh;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
            glViewport(0, 0, sw, sh);
        }
        stats_.sceneWidth = sw;
        stats_.sceneHeight = sh;
        FrameView f;
        f.target = sceneTarget;
        f.width = sw;
        f.height = sh;
        f.shadowsAllowed = quality.shadows;
        f.frame = framesDrawn_ + 1;
        f.camera = cam;
        f.look = RenderSettings::current();
        f.view = cam->viewMatrix();
        f.projection = cam->projectionMatrix();
        f.viewProjection = f.projection * f.view;
        f.cameraPos = cam->transform().position();
        f.cameraForward = cam->transform().forward();
        f.frustum = Frustum(f.viewProjection);
        g.gather(f);
        lap(Gather);
        g.shadowPass(f, stats_);
        lap(Shadow);
        g.opaquePass(f, stats_);
        lap(Opaque);
        g.particlePass(f, stats_);
        lap(Particles);
        if (sceneTarget != target) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, fw, fh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, fw, fh);
        }
    }
    g.uiPass(fw, fh, stats_);
    lap(Ui);
    g.present();
    lap(Present);
}

// The target the 3D view is drawn into at the current picture quality, made as drawFrame makes it.
GLuint Renderer::Gl::warmTarget(int fw, int fh) {
    const float scale = std::clamp(RenderQuality::current().renderScale, 0.5f, 1.0f);
    if (scale >= 0.999f) return 0;
    const int sw = std::max(1, int(std::lround(fw * scale))), sh = std::max(1, int(std::lround(fh * scale)));
    std::string error;
    return ensureTarget(sceneFbo, sceneColor, sceneDepth, sceneW, sceneH, sw, sh, error) ? sceneFbo : 0;
}

// One instance of `g` with the instance attributes as drawInstanced sets them.
void Renderer::Gl::warmDraw(const GpuMesh& g) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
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
    const int step = warmStep++;
    if (step == 0) {
        std::string error;
        if (!buildScenePrograms(error)) return false;
        // A triangle that covers the viewport with identity matrices, facing the camera.
        for (int i = 0; i < 2; ++i) {
            auto m = std::make_shared<Mesh>();
            m->positions = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
            m->colors.assign(3, glm::vec4(i == 0 ? 1.0f : 2.0f));
            m->indices = {0, 1, 2};
            m->finish();
            warmMeshes[i] = std::move(m);
        }
        BakedMesh b;
        b.positions = warmMeshes[0]->positions;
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
        resources.texture(ProceduralTextures::softDot(), false);
        return true;
    }
    if (shadows) makeShadowMaps();  // as the view's first shadows would make them
    const Instance one{glm::mat4(1.0f), glm::vec4(1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)};
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof one, &one, GL_STREAM_DRAW);
    const GLuint target = warmTarget(fw, fh);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    switch (step) {
        case 2:  // the shadow maps, and the depth the lit pass meets
            depth.use();
            depth.set("uLightViewProjection", glm::mat4(1.0f));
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
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            for (const auto& m : warmMeshes) warmDraw(resources.mesh(m, instanceBuffer));
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        case 3:
            warmLitOrBaked(baked, true, shadows && shadowMapsMade);
            break;
        case 4:
            warmLitOrBaked(lit, false, shadows && shadowMapsMade);
            break;
        case 5:  // the sky, then see-through meshes over it
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            sky.use();
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glEnable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            blendOverOpaque();
            warmLitOrBaked(lit, false, shadows && shadowMapsMade);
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
            if (target != 0) {  // the smaller view stretched over the window
                glDisable(GL_BLEND);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                glBlitFramebuffer(0, 0, 1, 1, 0, 0, 2, 2, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            }
            break;
        }
        default:
            break;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return warmStep < kWarmSteps;
}

// Every usable mesh renderer as a draw item with its world matrix and bounding sphere.
void Renderer::Gl::gather(const FrameView& f) {
    items.clear();
    for (auto& [r, b] : bakes)
        if (b.pending.valid() && b.pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            b.done = b.pending.get();
            --bakesInFlight;
        }
    allLamps.clear();
    for (PointLight* p : PointLight::all()) {
        if (!usable(*p) || p->range <= 0 || p->intensity <= 0) continue;
        allLamps.push_back({p->transform().position(), p->range, p->color * p->intensity});
    }
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (!isUsableMesh(*r)) continue;
        DrawItem item;
        item.mesh = &resources.mesh(r->mesh, instanceBuffer);
        item.shadowMesh =
            r->shadowMesh && !r->shadowMesh->indices.empty() ? &resources.mesh(r->shadowMesh, instanceBuffer) : nullptr;
        item.texture = ProceduralTextures::id(r->material.texture);
        item.instance.model = r->transform().localToWorld();
        item.instance.color = r->material.baseColor;
        item.instance.emission = glm::vec4(r->material.emission, r->material.textureScale);
        const glm::mat4& m = item.instance.model;
        const float scale =
            std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        item.sphere =
            glm::vec4(glm::vec3(m * glm::vec4(r->mesh->bounds.center(), 1.0f)), r->mesh->bounds.radius() * scale);
        item.castShadows = r->castShadows;
        item.transparent = r->material.baseColor.a < 0.999f;
        MeshRenderer::Motion& motion = r->motion;
        if (!motion.seen || motion.lastWorld != m) {
            if (motion.seen) motion.movedFrame = f.frame;
            motion.lastWorld = m;
            motion.seen = true;
        }
        item.moving = motion.movedFrame != 0 && f.frame - motion.movedFrame < kStillFrames;
        item.baked = r->isStatic && !item.transparent && !item.moving ? bakedFor(*r, m, item.sphere, f) : nullptr;
        item.distance = glm::length(glm::vec3(item.sphere) - f.cameraPos);
        items.push_back(item);
    }
    if (f.frame % kBakeKeepFrames == 0) {
        for (auto it = bakes.begin(); it != bakes.end();) {
            if (f.frame - it->second.usedFrame > kBakeKeepFrames && !it->second.pending.valid()) {
                releaseBake(it->second);
                it = bakes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// The baked copy of a still static mesh for the light in force, or nullptr while there is none
// (drawn per pixel meanwhile): a bake starts on a worker when the light or the place changed and
// has held for a frame, and its result is taken up in the first frame after it is done. A light
// that keeps changing (a lamp that moves) leaves the mesh lit per pixel.
const BakedDraw* Renderer::Gl::bakedFor(const MeshRenderer& r, const glm::mat4& world, const glm::vec4& sphere,
                                        const FrameView& f) {
    const uint64_t frame = f.frame;
    BakedDraw& b = bakes[&r];
    b.usedFrame = frame;
    const RenderLook& look = f.look;
    // The key covers the mesh and its place as well as the light.
    const Mesh* mesh = r.mesh.get();
    uint64_t key = hashBytes(kHashSeed, &mesh, sizeof mesh);
    key = hashBytes(key, &world, sizeof world);
    key = hashBytes(key, &look.ambientSky, sizeof look.ambientSky);
    key = hashBytes(key, &look.ambientGround, sizeof look.ambientGround);
    BakeLighting lighting;
    lighting.ambientSky = look.ambientSky;
    lighting.ambientGround = look.ambientGround;
    for (const BakeLamp& l : allLamps) {
        const glm::vec3 d = l.position - glm::vec3(sphere);
        const float reach = l.range + sphere.w;
        if (glm::dot(d, d) >= reach * reach) continue;
        lighting.lamps.push_back(l);
        key += hashBytes(kHashSeed, &l, sizeof l);  // a sum: the lamps' order does not matter
    }
    key |= 1;  // never 0, which stands for none seen
    if (key != b.seenKey) {
        b.seenKey = key;
        b.seenSince = frame;
    }
    if (b.done) {
        // A bake for an old place or light is dropped; the next one is started below.
        if (b.pendingKey == key && b.pendingMesh == r.mesh && !b.done->indices.empty()) {
            uploadBake(b, *b.done);
            b.lightKey = key;
            b.mesh = b.pendingMesh;
            b.ready = true;
        }
        b.done.reset();
        b.pendingMesh.reset();
    }
    if (b.ready && b.lightKey == key && b.mesh.lock() == r.mesh) return &b;
    // The light must have held for a frame, so that a lamp that moves every frame is not baked
    // again and again.
    if (!b.pending.valid() && !b.done && frame != b.seenSince && bakesInFlight < kBakesInFlight) {
        ++bakesInFlight;
        b.pendingKey = key;
        b.pendingMesh = r.mesh;
        b.pending = std::async(std::launch::async, [mesh = r.mesh, world, lighting = std::move(lighting)] {
            return bakeLighting(*mesh, world, lighting);
        });
    }
    return nullptr;
}

// The mesh's packed vertices (gpu_resources.h) with the light in 3 half floats after them;
// attributes 8 and 9 (colour and emission of the instance) come from the instance buffer.
void Renderer::Gl::uploadBake(BakedDraw& b, const BakedMesh& m) {
    PackedVertices v = packVertices(m.positions, m.normals, m.uvs, m.colors, 8);
    for (size_t i = 0; i < m.light.size(); ++i) {
        const uint16_t half[3] = {uint16_t(glm::packHalf1x16(m.light[i].r)), uint16_t(glm::packHalf1x16(m.light[i].g)),
                                  uint16_t(glm::packHalf1x16(m.light[i].b))};
        std::memcpy(&v.data[i * v.stride + v.extraOffset], half, sizeof half);
    }
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vertexBuffer);
        glGenBuffers(1, &b.indexBuffer);
    }
    glBindVertexArray(b.vao);
    uploadPackedVertices(b.vertexBuffer, v);
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 3, GL_HALF_FLOAT, GL_FALSE, GLsizei(v.stride), reinterpret_cast<void*>(v.extraOffset));
    const PackedIndices indices = uploadIndices(b.indexBuffer, m.indices, m.positions.size());
    b.indexType = indices.type;
    b.indexSize = indices.size;
    b.cells = m.cells;
    for (GLuint a : {8u, 9u}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

// The cells of the baked items of `sorted` that are in view, nearest first, with the baked
// program in use; neighbouring cells of one item go in one call.
void Renderer::Gl::drawBaked(const std::vector<const DrawItem*>& sorted, const FrameView& f, Renderer::Stats& stats) {
    if (sorted.empty()) return;
    bakedRuns.clear();
    for (size_t i = 0; i < sorted.size(); ++i)
        for (const BakedMesh::Cell& c : sorted[i]->baked->cells) {
            const glm::vec3 centre(c.sphere);
            if (!f.frustum.intersectsSphere(centre, c.sphere.w)) continue;
            const float nearest = std::max(0.0f, glm::length(centre - f.cameraPos) - c.sphere.w);
            BakedRun* last = bakedRuns.empty() ? nullptr : &bakedRuns.back();
            if (last && last->item == i && last->firstIndex + last->indexCount == c.firstIndex) {
                last->indexCount += c.indexCount;
                last->nearest = std::min(last->nearest, nearest);
            } else {
                bakedRuns.push_back({i, c.firstIndex, c.indexCount, nearest});
            }
        }
    std::stable_sort(bakedRuns.begin(), bakedRuns.end(),
                     [](const BakedRun& a, const BakedRun& b) { return a.nearest < b.nearest; });
    instances.clear();
    for (const DrawItem* it : sorted) instances.push_back(it->instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    size_t bound = sorted.size();  // none yet
    for (const BakedRun& run : bakedRuns) {
        if (run.item != bound) {
            bound = run.item;
            glBindVertexArray(sorted[bound]->baked->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            for (GLuint a = 0; a < 2; ++a)
                glVertexAttribPointer(8 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(bound * sizeof(Instance) + offsetof(Instance, color) +
                                                              a * 4 * sizeof(float)));
            const GLuint tex = resources.texture(sorted[bound]->texture, true);
            baked.set("uHasTexture", tex ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        const BakedDraw& b = *sorted[run.item]->baked;
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(run.indexCount), b.indexType,
                                reinterpret_cast<void*>(size_t(run.firstIndex) * b.indexSize), 1);
        queued(run.indexCount / 3);
        stats.bakedTriangles += int(run.indexCount / 3);
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    stats.meshesBaked += int(sorted.size());
}

// The dominant sun's depth map over the part of the view within the look's shadow distance.
// Still casters are drawn only when the box moves or one of them changes; moving ones into their
// own map, and only when one of them moved.
void Renderer::Gl::shadowPass(FrameView& f, Renderer::Stats& stats) {
    f.sun = DirectionalLight::dominant();
    f.shadows = f.shadowsAllowed && f.sun && f.sun->shadows && f.sun->intensity > 0 && f.look.shadowDistance > 0;
    if (f.shadows && !makeShadowMaps()) f.shadows = false;
    if (!f.shadows) return;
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
    standIns.clear();
    standIns.reserve(items.size());  // keeps the pointers into it valid
    for (const DrawItem& item : items) {
        if (!item.castShadows || item.transparent ||
            !lightFrustum.intersectsSphere(glm::vec3(item.sphere), item.sphere.w))
            continue;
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
        baked.use();
        setSunShadowAndFog(baked, f);
        drawBaked(bakedOrder, f, stats);
    }
    lit.use();
    setSunShadowAndFog(lit, f);
    lit.set("uAmbientSky", f.look.ambientSky);
    lit.set("uAmbientGround", f.look.ambientGround);
    bindShadowMaps(f);
    drawLamps = &frameLamps;
    stats.drawCalls += drawInstanced(order, &lit);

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
        lit.use();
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
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// The UI draw list in window pixels over everything.
void Renderer::Gl::uiPass(int width, int height, Renderer::Stats& stats) {
    const UiDrawList& list = uiSource() ? uiSource()() : frameUiDrawList();
    size_t total = 0;
    for (const UiBatch& b : list.batches) total += b.vertices.size();
    if (total == 0) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
    size_t offset = 0;
    for (const UiBatch& b : list.batches) {
        if (b.vertices.empty()) continue;
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset * sizeof(UiVertex)),
                        GLsizeiptr(b.vertices.size() * sizeof(UiVertex)), b.vertices.data());
        offset += b.vertices.size();
    }
    ui.use();
    ui.set("uScreenSize", glm::vec2(float(width), float(height)));
    ui.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    offset = 0;
    for (const UiBatch& b : list.batches) {
        if (b.vertices.empty()) continue;
        const GLuint tex = b.texture ? resources.texture(b.texture, false) : 0;
        ui.set("uMode", tex == 0 ? 0 : (b.alphaOnly ? 2 : 1));
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, GLint(offset), GLsizei(b.vertices.size()));
        offset += b.vertices.size();
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Leaves the default framebuffer bound; the app presents the back buffer with Window::swap().
void Renderer::Gl::present() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

}  // namespace eng
