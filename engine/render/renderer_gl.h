#pragma once
// The renderer's GL side, shared by the files of its frame's steps: renderer.cpp runs the frame,
// renderer_gl.cpp makes the programs, buffers and targets, and one file each gathers the draws
// (renderer_gather.cpp), draws the shadow maps (renderer_shadows.cpp), the opaque pass
// (renderer_opaque.cpp), sprites and particles (renderer_particles.cpp), the UI (renderer_ui.cpp)
// and prepares the view's drawing while the menus show (renderer_warmup.cpp). Not for other code.
#include <cstdint>
#include <functional>
#include <future>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/coarse_depth.h"
#include "engine/render/frustum.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/light_bake.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/sun_occlusion.h"
#include "engine/render/ui_draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace eng {

class Camera;
class DirectionalLight;

// Where the frame's UI comes from (Renderer::setUiSource); empty: the UI system's list.
std::function<const UiDrawList&()>& uiSource();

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
// The sun occlusion's maps, unused by bakes for this many frames, are let go.
constexpr uint64_t kSunKeepFrames = 600;
// The coarse depth picture's width in pixels (its height follows the view's shape).
constexpr int kCoarseDepthWidth = 128;
// A baked mesh not drawn for this many frames gives its buffers back.
constexpr uint64_t kBakeKeepFrames = 600;
// Lit draws whose bounds span fewer pixels (in radius) than this lay no depth first.
constexpr float kPrepassMinPixels = 24.0f;
// Triangles a software rasteriser is handed at a time (RendererOptions::handOverTriangles).
constexpr int kSoftwareHandOverTriangles = 4000;

// FNV-1a, for telling whether a set of shadow casters is the one already in a map.
inline uint64_t hashBytes(uint64_t h, const void* data, size_t n) {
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
    // The sun occlusion (Renderer::Gl::sunKey) the cells' sun classes were worked out with; 0:
    // none, every cell looks the sun's shadow up per pixel.
    uint64_t sunKey = 0, pendingSunKey = 0;
    std::optional<BakedMesh> done;  // a finished bake not taken up yet

    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    size_t indexSize = 4;
    std::vector<BakedMesh::Cell> cells;
    // The mesh's big flat pieces in world space (BakedMesh::surfaces), drawn into the coarse depth.
    std::vector<BakedSurface> surfaces;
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
    bool moving;       // moved within the last kStillFrames frames
    bool stillCaster;  // a static still shadow caster: its shadow is in the sun occlusion
    const MeshRenderer* source;
    float distance;  // from the camera, for ordering blended items
};

// Straight-alpha colour over what is already drawn, while the frame's alpha stays opaque: a
// translucent draw must not punch a hole in the picture, or a screenshot (and a window the
// system composes by its alpha) shows whatever lies behind it, and dark red blood comes out pink.
inline void blendOverOpaque() {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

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

inline bool isUsableMesh(const MeshRenderer& r) { return usable(r) && r.mesh && !r.mesh->indices.empty(); }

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
    float shadowBias = 0.0f;         // metres: how much nearer than a point a caster must be to shade it
    GLuint shadowTexture = 0;        // the still casters' map
    GLuint movingShadowTexture = 0;  // the moving casters' map, 0 while none moves
};

// Grouped by mesh and texture for instancing; near to far inside a group so that the depth
// test rejects hidden fragments before they are shaded (it matters on software GL).
inline bool byBatch(const DrawItem* a, const DrawItem* b) {
    if (a->mesh != b->mesh) return a->mesh < b->mesh;
    if (a->texture != b->texture) return a->texture < b->texture;
    return a->distance < b->distance;
}

struct Renderer::Gl {
    // `baked` looks the sun's shadow up per pixel, `bakedSunlit` takes the sun from the vertices
    // (for baked cells the sun occlusion knows to be wholly lit or wholly shadowed).
    struct LitPrograms {
        GlProgram lit, baked, bakedSunlit;
    };
    // As they are, and built for what is drawn wholly nearer than the fog's start (or while there
    // is no fog), which then costs no fog per pixel: a branch on a uniform does not spare a
    // software rasteriser the work.
    LitPrograms fogged, nearerThanFog;
    GlProgram depth, sky, quad, ui;
    LitPrograms& programsFor(bool fog) { return fog ? fogged : nearerThanFog; }
    // Whether the fog reaches anything within `reach` metres of the camera.
    static bool fogWithin(const FrameView& f, float reach) { return f.look.fog && reach >= f.look.fogStart; }
    // Where the sun reaches the still casters' surfaces (sun_occlusion.h), built on a worker when
    // the set of still casters, the sun or the shadow lookup changed and has held for a frame.
    // Its maps are let go once no bake has used them for a while (kSunKeepFrames); the cells
    // baked with them keep their classes, and a later bake has the maps made again.
    std::shared_ptr<const SunOcclusion> sunOcclusion;
    uint64_t sunKey = 0;  // of the ready occlusion (kept when its maps are let go)
    uint64_t sunUsedFrame = 0;
    bool sunWanted = false;  // a bake started while the maps were let go
    std::future<std::shared_ptr<const SunOcclusion>> sunPending;
    uint64_t sunPendingKey = 0, sunSeenKey = 0, sunSeenSince = 0;
    SunLookup sunLookupBuilt;  // what the occlusion of sunKey allows the lookup to read
    void updateSunOcclusion(const FrameView& f);
    // Shadow casters whose shadows the occlusion does not hold (what moves, what is not static):
    // spheres, whose shadows are swept along the sun's rays.
    std::vector<glm::vec4> otherCasters;
    bool otherShadowReaches(const BakedMesh::Cell& cell, glm::vec3 sunDirection) const;
    std::unordered_map<const MeshRenderer*, BakedDraw> bakes;
    std::vector<BakeLamp> allLamps;  // every usable lamp, for baking
    std::vector<const DrawItem*> bakedOrder, prepass, litFogged;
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
    // The 3D view drawn smaller (its colour `texture`) stretched over the bound target of
    // `width`×`height`: a textured draw, which a software rasteriser shades far faster than it
    // runs a filtered framebuffer blit.
    void stretchView(GLuint texture, int width, int height);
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
        enum Sun : uint8_t { InShadow, Sunlit, LookedUp } sun;
        bool fog;
    };
    BakedRun::Sun sunOf(const BakedDraw& b, const BakedMesh::Cell& c, const FrameView& f) const;
    std::vector<BakedRun> bakedRuns;
    // Adds cell `c` of sorted[item] to bakedRuns, in one run with the last when it follows it.
    void addBakedRun(const std::vector<const DrawItem*>& sorted, size_t item, const BakedMesh::Cell& c,
                     const FrameView& f);
    static void releaseBake(BakedDraw& b);

    // What the baked items in view hide, worked out before the opaque pass draws (hideHidden).
    bool hideHidden = true;
    CoarseDepth coarseDepth;
    bool coarseDepthReady = false;
    void drawCoarseDepth(const std::vector<const DrawItem*>& bakedInView, const FrameView& f);
    bool hiddenBox(glm::vec3 lo, glm::vec3 hi) const { return coarseDepthReady && coarseDepth.hidden(lo, hi); }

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

    ~Gl();

    // What the first frame needs: the UI program and the buffers. The 3D view's programs come
    // after the first frame (or with the first frame that shows a view), the shadow maps with the
    // first shadows drawn (a loading screen needs neither).
    bool init(const std::string& preamble, int shadowMapSize, std::string& error);

    std::string shaderPreamble;
    bool sceneProgramsBuilt = false, shadowMapsMade = false;
    // On failure `error` says why (and the log); nothing 3D is drawn then.
    bool buildScenePrograms(std::string& error);
    // Made the first time shadows are drawn: a preset without them never holds their memory.
    // A driver that cannot make them leaves the view without shadows, said once in the log.
    bool makeShadowMaps();
    bool shadowMapsFailed = false;

    // A depth-only framebuffer of size² whose texture is sampled with comparison. 16 bits are
    // plenty over the shadowed box and halve what the rasteriser reads and writes.
    static bool makeShadowMap(GLuint& fbo, GLuint& texture, int size, std::string& error);

    // A colour and depth framebuffer of w×h, remade when the size changes.
    static bool ensureTarget(GLuint& fbo, GLuint& color, GLuint& depthBuffer, int& fw, int& fh, int w, int h,
                             std::string& error);

    // The off-screen frame for captures, remade when the drawable size changes.
    bool ensureFrame(int w, int h, std::string& error);

    // Uploads the instances of `sorted` (grouped by mesh and texture) and draws each group with
    // one instanced call. `program` is already in use; textured draws bind unit 0.
    size_t handOverTriangles = 0, queuedTriangles = 0;
    // Counts triangles just queued, and hands them over at a flush once there are enough.
    void queued(size_t triangles);

    int drawInstanced(const std::vector<const DrawItem*>& sorted, GlProgram* texturedProgram);
};

}  // namespace eng
