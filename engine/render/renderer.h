#pragma once
// Draws the live scenes from the drawing camera (Camera::current()), then the UI, into the
// window's back buffer; the app presents it with Window::swap() after the frame. Added by the
// app only when it has a window:
//   Window must outlive the engine:  auto win = Window::open(opts, err);
//                                    engine.addSubsystem<Renderer>(*win);
// Each frame: shadow map from the dominant DirectionalLight, the sky, lit meshes (culled by
// bounding sphere, instanced per mesh and texture, the 8 point lights nearest the camera, fog;
// still MeshRenderer::isStatic meshes with their ambient and lamp light baked, light_bake.h, and
// where the still casters' sun occlusion (sun_occlusion.h) knows them wholly lit or shadowed,
// their sun too, without per-pixel shadow lookups; what the baked meshes' big surfaces hide is
// left out, coarse_depth.h), sprites and particles, then the UI draw list, straight into the
// window's back buffer. The sun's shadow map keeps still casters' depth between
// frames and redraws only what moved. A capture draws the last frame again off screen.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/ui_draw_list.h"
#include "engine/scene/handle.h"
#include "engine/scene/subsystem.h"

namespace eng {

class Window;

struct RendererOptions {
    int shadowMapSize = 2048;  // texels a side
    // Waits for the GL after every pass to time it (Stats::passMs); costs the overlap of CPU and
    // GL work, so only benchmarks turn it on.
    bool timePasses = false;
    // Each draw lit by only the lamps that reach it (off: every draw gets all of the frame's
    // lamps, the same picture at more cost; for benchmarks comparing the two).
    bool lampsPerDraw = true;
    // Triangles queued before the renderer hands them to the GL with a flush, mid-frame: a
    // software rasteriser then shades one batch on its threads while this thread prepares the
    // next, instead of shading all of the frame after its last draw. -1: a few thousand on a
    // software rasteriser, never on a GPU (where a flush only adds a submission); 0: never.
    int handOverTriangles = -1;
    // Baked cells and lit meshes that the house's big still surfaces hide are left out: the
    // surfaces are drawn into a small depth picture on the CPU first (coarse_depth.h), which
    // never calls anything hidden that would show (off: all drawn; for benchmarks comparing).
    bool hideHidden = true;
};

class Renderer : public Subsystem {
public:
    explicit Renderer(Window& window, RendererOptions options = {});
    ~Renderer() override;
    const char* name() const override { return "Renderer"; }
    void render() override;

    // Where the frame's UI geometry comes from. By default the renderer draws frameUiDrawList()
    // (engine/render/ui_frame.h), which the UI system fills each frame; a source set here takes
    // its place (tools, tests), and an empty function restores the default. Process-wide.
    static void setUiSource(std::function<const UiDrawList&()> source);

    // The last drawn frame, RGBA8 rows top to bottom; false before the first frame. Draws the
    // scene again off screen (the window's buffer is gone once presented), so call it between
    // frames, with the state the last frame showed.
    bool capture(CpuImage& out);
    bool hasFrame() const { return framesDrawn_ > 0; }
    // Which camera drew the last frame (nullptr when none did).
    Camera* lastCamera() const { return lastCamera_.get(); }
    // Why the renderer is not drawing (a shader that would not compile), or empty.
    const std::string& failure() const { return failure_; }

    enum Pass { Gather, Shadow, Opaque, Particles, Ui, Present, PassCount };
    static const char* passName(Pass p);
    struct Stats {
        int meshesDrawn = 0, meshesCulled = 0, drawCalls = 0;
        int meshesBaked = 0;                  // of those drawn, lit by their baked light
        int bakedTriangles = 0;               // of their cells in view, the ones drawn
        int bakedShadowLookupTriangles = 0;   // of those, the ones that look the sun's shadow up per pixel
        int bakedCellsHidden = 0;             // cells in view left out as hidden (RendererOptions::hideHidden)
        int meshesHidden = 0;                 // lit meshes in view left out as hidden
        int shadowCasters = 0;                // in the shadowed box
        int shadowCastersDrawn = 0;           // drawn into a shadow map this frame (the others were kept)
        int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D view was drawn at (RenderQuality)
        double passMs[PassCount] = {};        // filled only with RendererOptions::timePasses
    };
    const Stats& stats() const { return stats_; }

private:
    struct Gl;
    bool prepare();
    void drawFrame(unsigned target, int width, int height);
    Window& window_;
    RendererOptions options_;
    std::unique_ptr<Gl> gl_;
    std::string failure_;
    uint64_t framesDrawn_ = 0;
    Ref<Camera> lastCamera_;
    Stats stats_;
};

}  // namespace eng
